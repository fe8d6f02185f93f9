// A recording's console, network and action logs as the capture snippet wrote them, read
// defensively: they come from outside sites.
import { count, fields, list, non_empty_text, text, type Fields } from '../../common/record_values';

export interface Header {
  readonly name: string;
  readonly value: string;
  readonly redacted: string | null;
}

interface EventBase {
  readonly t: number;
}

export type LogEvent =
  | (EventBase & { readonly kind: 'console'; readonly level: string; readonly text: string })
  | (EventBase & { readonly kind: 'exception'; readonly name: string; readonly message: string; readonly unhandledRejection: boolean })
  | (EventBase & {
      readonly kind: 'request';
      readonly method: string;
      readonly url: string;
      readonly status: number | null;
      readonly statusText: string;
      readonly failedText: string | null;
      readonly durationMs: number | null;
      readonly endT: number | null;
      readonly requestHeaders: readonly Header[];
      readonly responseHeaders: readonly Header[];
      readonly requestBody: string | null;
      readonly responseBody: string | null;
      readonly requestBytes: number | null;
      readonly responseBytes: number | null;
      readonly mimeType: string;
      readonly type: string;
      readonly graphql: string | null;
    })
  | (EventBase & {
      readonly kind: 'action';
      readonly action: string;
      readonly target: { readonly name: string | null; readonly role: string | null; readonly selector: string | null; readonly protected: boolean };
      readonly x: number | null;
      readonly y: number | null;
      readonly length: number | null;
      readonly key: string | null;
      readonly state: string | null;
    })
  | (EventBase & { readonly kind: 'navigation'; readonly url: string; readonly title: string; readonly transition: string; readonly sameDocument: boolean });

export type RequestEvent = Extract<LogEvent, { kind: 'request' }>;

export interface Device {
  readonly timeZone: string | null;
  readonly os: { readonly name: string; readonly version: string; readonly architecture: string } | null;
  readonly browser: { readonly name: string; readonly version: string } | null;
  readonly viewport: { readonly width: number; readonly height: number; readonly dpr: number } | null;
  readonly screen: { readonly width: number; readonly height: number } | null;
  readonly connection: { readonly effectiveType: string | null; readonly downlink: number | null; readonly rtt: number | null } | null;
  readonly language: string | null;
}

export interface BugLogs {
  readonly events: readonly LogEvent[];
  readonly page: { readonly url: string; readonly title: string };
  readonly device: Device;
  readonly metadata: readonly (readonly [string, unknown])[];
  readonly startedAtEpochMs: number | null;
  readonly droppedEvents: number;
}

const str = (value: unknown) => text(value) ?? '';

function headers(value: unknown): Header[] {
  return list(value).flatMap((entry) => {
    const header = fields(entry);
    const name = non_empty_text(header?.name);
    if (header === null || name === null) return [];
    return [{ name, value: str(header.value), redacted: header.redacted === true ? 'redacted' : non_empty_text(header.redacted) }];
  });
}

function read_event(entry: Fields): LogEvent | null {
  const t = count(entry.t);
  if (t === null) return null;
  switch (entry.kind) {
    case 'console':
      return { t, kind: 'console', level: non_empty_text(entry.level) ?? 'log', text: str(entry.text) };
    case 'exception':
      return { t, kind: 'exception', name: non_empty_text(entry.name) ?? 'Error', message: str(entry.message), unhandledRejection: entry.unhandledRejection === true };
    case 'request': {
      const failed = fields(entry.failed);
      return {
        t,
        kind: 'request',
        method: non_empty_text(entry.method) ?? 'GET',
        url: str(entry.url),
        status: count(entry.status),
        statusText: str(entry.statusText),
        failedText: failed === null ? null : (non_empty_text(failed.errorText) ?? 'Failed'),
        durationMs: count(entry.durationMs),
        endT: count(entry.endT),
        requestHeaders: headers(entry.requestHeaders),
        responseHeaders: headers(entry.responseHeaders),
        requestBody: text(entry.requestBody),
        responseBody: text(entry.responseBody),
        requestBytes: count(entry.requestBytes),
        responseBytes: count(entry.responseBytes),
        mimeType: str(entry.mimeType),
        type: str(entry.type),
        graphql: non_empty_text(entry.graphql) ?? non_empty_text(fields(entry.graphql)?.operationName),
      };
    }
    case 'action': {
      const target = fields(entry.target) ?? {};
      return {
        t,
        kind: 'action',
        action: str(entry.action),
        target: { name: non_empty_text(target.name), role: non_empty_text(target.role), selector: non_empty_text(target.selector), protected: target.protected === true },
        x: count(entry.x),
        y: count(entry.y),
        length: count(entry.length),
        key: non_empty_text(entry.key),
        state: non_empty_text(entry.state),
      };
    }
    case 'navigation':
      return { t, kind: 'navigation', url: str(entry.url), title: str(entry.title), transition: str(entry.transition), sameDocument: entry.sameDocument === true };
    default:
      return null;
  }
}

function size(value: unknown): { width: number; height: number } | null {
  const box = fields(value);
  const width = count(box?.width);
  const height = count(box?.height);
  return width === null || height === null ? null : { width, height };
}

function read_device(value: unknown): Device {
  const device = fields(value) ?? {};
  const os = fields(device.os);
  const browser = fields(device.browser);
  const viewport = size(device.viewport);
  const connection = fields(device.connection);
  return {
    timeZone: non_empty_text(device.timeZone),
    os: os === null ? null : { name: str(os.name), version: str(os.version), architecture: str(os.architecture) },
    browser: browser === null ? null : { name: str(browser.name), version: str(browser.version) },
    viewport: viewport === null ? null : { ...viewport, dpr: count(fields(device.viewport)?.dpr) ?? 1 },
    screen: size(device.screen),
    connection: connection === null ? null : { effectiveType: non_empty_text(connection.effectiveType), downlink: count(connection.downlink), rtt: count(connection.rtt) },
    language: non_empty_text(device.language),
  };
}

/** The events of a file's `events` list that can be read, appended to `into` in the file's order. */
export function read_log_events(entries: readonly unknown[], into: LogEvent[]): void {
  for (const entry of entries) {
    const record = fields(entry);
    const event = record === null ? null : read_event(record);
    if (event !== null) into.push(event);
  }
}

/** The events in time order: the snippet writes them so, and sorting 200,000 of them again costs more than the check. */
export function in_time_order(events: LogEvent[]): LogEvent[] {
  if (events.some((event, i) => i > 0 && event.t < events[i - 1]!.t)) events.sort((a, b) => a.t - b.t);
  return events;
}

/** The logs of a file's top-level members beside its events. */
export function logs_of(file: Fields, events: readonly LogEvent[]): BugLogs {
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
  const events: LogEvent[] = [];
  read_log_events(file.events, events);
  return logs_of(file, in_time_order(events));
}

export const is_failed_request = (event: LogEvent): boolean => event.kind === 'request' && (event.failedText !== null || (event.status ?? 0) >= 400);
export const is_error = (event: LogEvent): boolean => event.kind === 'exception' || (event.kind === 'console' && event.level === 'error');
