// The reading of a logs file's text bytes as they come: checked and indexed in runs of whole
// events, each handed on as soon as it is whole, then the file's other members. The same on the
// page's thread and on a thread of its own.
import type { InflatedMessage } from './logs_inflater';
import type { EventRun } from './log_events';
import { logs_splitter, type LogsFileTop } from './logs_splitter';

/** What the reader answers: a run of events, then the file's other members (null when it cannot be read). */
export type ReaderMessage = { readonly kind: 'run'; readonly run: EventRun } | { readonly kind: 'done'; readonly top: LogsFileTop | null };

const run_buffers = (run: EventRun): Transferable[] => [run.bytes.buffer, run.times.buffer, run.kinds.buffer, run.flags.buffer, run.starts.buffer, run.ends.buffer];

/** A reader of the inflater's messages that answers through `answer`, moving the buffers it lists. */
export function open_logs_reader(answer: (message: ReaderMessage, transfer: Transferable[]) => void): (message: InflatedMessage) => void {
  const splitter = logs_splitter();
  let done = false;
  const finish = (top: LogsFileTop | null) => {
    done = true;
    answer({ kind: 'done', top }, []);
  };
  return (message) => {
    if (done) return;
    if (message.kind === 'broken') return finish(null);
    if (message.kind === 'end') return finish(splitter.end());
    const runs = splitter.push(message.bytes);
    if (runs === null) return finish(null);
    for (const run of runs) answer({ kind: 'run', run }, run_buffers(run));
  };
}
