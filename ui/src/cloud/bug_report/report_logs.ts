// A report's logs: its events, indexed, and what the file says of the page and the device.
import { count, fields, list, type Fields } from '../../common/record_values';
import { read_device, read_log_event, str, type Device } from './bug_logs';
import { LogEvents } from './log_events';

export interface BugLogs {
  readonly events: LogEvents;
  readonly page: { readonly url: string; readonly title: string };
  readonly device: Device;
  readonly metadata: readonly (readonly [string, unknown])[];
  readonly startedAtEpochMs: number | null;
  readonly droppedEvents: number;
}

/** The logs of a file's top-level members beside its events. */
export function logs_of(file: Fields, events: LogEvents): BugLogs {
  const page = fields(file.page) ?? {};
  return {
    events,
    page: { url: str(page.url), title: str(page.title) },
    device: read_device(file.device),
    metadata: Object.entries(fields(file.metadata) ?? {}),
    startedAtEpochMs: count(fields(file.segments)?.startedAtEpochMs) ?? count(fields(list(file.segments)[0])?.startedAtEpochMs),
    droppedEvents: count(file.droppedEvents) ?? 0,
  };
}

/** The logs of a parsed file; null when it holds no events array. */
export function read_bug_logs(value: unknown): BugLogs | null {
  const file = fields(value);
  if (file === null || !Array.isArray(file.events)) return null;
  return logs_of(file, LogEvents.of(file.events.flatMap((entry) => read_log_event(entry) ?? [])));
}
