// The network log of a bug report as a HAR 1.2 file, which browser devtools and proxies open.
import type { Header, RequestEvent } from './bug_logs';
import type { BugLogs } from './report_logs';

const COOKIE_ATTRIBUTES = new Set(['path', 'domain', 'samesite', 'secure', 'httponly', 'max-age', 'expires']);

const har_headers = (headers: readonly Header[]) => headers.map((h) => ({ name: h.name, value: h.value }));

function cookie_names(request: RequestEvent): string[] {
  const names = new Set<string>();
  for (const header of [...request.requestHeaders, ...request.responseHeaders]) {
    const name = header.name.toLowerCase();
    if (name !== 'cookie' && name !== 'set-cookie') continue;
    for (const part of header.value.split(/[;\n]/)) {
      const key = part.split('=')[0]?.trim() ?? '';
      if (key !== '' && !COOKIE_ATTRIBUTES.has(key.toLowerCase())) names.add(key);
    }
  }
  return [...names];
}

function query_string(url: string) {
  try {
    return [...new URL(url).searchParams].map(([name, value]) => ({ name, value }));
  } catch {
    return [];
  }
}

const content_type = (headers: readonly Header[]) => headers.find((h) => h.name.toLowerCase() === 'content-type')?.value;

/** The HAR log of a report's requests, one page per document navigation. */
export function build_har(logs: BugLogs): object {
  const start = logs.startedAtEpochMs ?? 0;
  const iso = (t: number) => new Date(start + t).toISOString();
  const pages: { id: string; startedDateTime: string; title: string; pageTimings: object }[] = [];
  const firstT = logs.events.length > 0 ? logs.events.time(0) : 0;
  pages.push({ id: 'page_0', startedDateTime: iso(firstT), title: logs.page.url, pageTimings: {} });
  const entries: object[] = [];
  for (const position of logs.events.of_kinds('navigation', 'request')) {
    const event = logs.events.at(position);
    if (event.kind === 'navigation' && !event.sameDocument && event.transition !== 'load') {
      pages.push({ id: `page_${pages.length}`, startedDateTime: iso(event.t), title: event.url, pageTimings: {} });
    }
    if (event.kind !== 'request') continue;
    const time = Math.max(0, event.durationMs ?? (event.endT === null ? 0 : event.endT - event.t));
    const cookies = cookie_names(event);
    entries.push({
      pageref: pages.at(-1)!.id,
      startedDateTime: iso(event.t),
      time,
      request: {
        method: event.method,
        url: event.url,
        httpVersion: 'HTTP/1.1',
        cookies: [],
        headers: har_headers(event.requestHeaders),
        queryString: query_string(event.url),
        ...(event.requestBody === null ? {} : { postData: { mimeType: content_type(event.requestHeaders) ?? 'text/plain', text: event.requestBody } }),
        headersSize: -1,
        bodySize: event.requestBytes ?? -1,
      },
      response: {
        status: event.status ?? 0,
        statusText: event.statusText !== '' ? event.statusText : (event.failedText ?? ''),
        httpVersion: 'HTTP/1.1',
        cookies: [],
        headers: har_headers(event.responseHeaders),
        content: { size: event.responseBytes ?? 0, mimeType: event.mimeType, ...(event.responseBody === null ? {} : { text: event.responseBody }) },
        redirectURL: '',
        headersSize: -1,
        bodySize: event.responseBytes ?? -1,
        ...(event.failedText === null ? {} : { _error: event.failedText }),
      },
      cache: {},
      timings: { blocked: -1, dns: -1, connect: -1, ssl: -1, send: 0, wait: time, receive: 0 },
      _resourceType: event.type,
      ...(event.graphql === null ? {} : { _graphqlOperation: event.graphql }),
      ...(cookies.length === 0 ? {} : { _vantorixCookieNames: cookies }),
    });
  }
  return { log: { version: '1.2', creator: { name: 'Vantorix', version: '1' }, pages, entries } };
}

/** The file of the HAR export: the title with runs of other characters as "-", cut to 60, and ".har". */
export function har_file_name(title: string): string {
  const base = (title.trim() === '' ? 'bug-report' : title).replace(/[^A-Za-z0-9-]+/g, '-').slice(0, 60);
  return `${base}.har`;
}

export const har_blob = (logs: BugLogs): Blob => new Blob([JSON.stringify(build_har(logs), null, 2)], { type: 'application/json' });

const SKIPPED_HEADERS = new Set(['host', 'content-length', 'connection', 'accept-encoding', ':authority', ':method', ':path', ':scheme']);
const quoted = (value: string) => `'${value.replace(/'/g, "'\\''")}'`;

/** A request as a cURL command to run again. */
export function curl_command(request: RequestEvent): string {
  const parts = [`curl ${quoted(request.url)}`];
  if (request.method !== 'GET') parts.push(`-X ${request.method}`);
  for (const header of request.requestHeaders) if (!SKIPPED_HEADERS.has(header.name.toLowerCase())) parts.push(`-H ${quoted(`${header.name}: ${header.value}`)}`);
  if (request.requestBody !== null) parts.push(`--data-raw ${quoted(request.requestBody)}`);
  return parts.join(' \\\n  ');
}
