// A recording's console, network and action logs as the capture snippet wrote them, read
// defensively: they come from outside sites.
import { count, fields, list, non_empty_text, text } from '../../common/record_values';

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


export const str = (value: unknown): string => text(value) ?? '';

function headers(value: unknown): Header[] {
  return list(value).flatMap((entry) => {
    const header = fields(entry);
    const name = non_empty_text(header?.name);
    if (header === null || name === null) return [];
    return [{ name, value: str(header.value), redacted: header.redacted === true ? 'redacted' : non_empty_text(header.redacted) }];
  });
}

/** An element of a file's `events` list as an event; null when it is none this viewer reads. */
export function read_log_event(value: unknown): LogEvent | null {
  const entry = fields(value);
  if (entry === null) return null;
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

/** The device a file describes, each part null when it is missing or unreadable. */
export function read_device(value: unknown): Device {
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

export const is_failed_request = (event: LogEvent): boolean => event.kind === 'request' && (event.failedText !== null || (event.status ?? 0) >= 400);
export const is_error = (event: LogEvent): boolean => event.kind === 'exception' || (event.kind === 'console' && event.level === 'error');
