// A thread that reads runs of a logs file's events: the page hands it a run's bytes and gets them
// back with the run's columns.
import type { EventRun } from './log_events';
import type { EventsRunText } from './logs_splitter';
import { read_events_run } from './events_run';

export interface RunRequest {
  readonly id: number;
  readonly run: EventsRunText;
}

export interface RunReply {
  readonly id: number;
  /** Null when the run is no list of JSON values. */
  readonly read: EventRun | null;
}

interface WorkerScope {
  onmessage: ((event: MessageEvent<RunRequest>) => void) | null;
  postMessage(message: RunReply, transfer: Transferable[]): void;
}

const scope = self as unknown as WorkerScope;
scope.onmessage = ({ data }) => {
  const read = read_events_run(data.run);
  const transfer = read === null ? [] : [read.bytes.buffer, read.times.buffer, read.kinds.buffer, read.flags.buffer, read.starts.buffer, read.ends.buffer];
  scope.postMessage({ id: data.id, read }, transfer);
};
