import { gzipSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { read_log_event } from './bug_logs';
import { event_flags, IS_ERROR, IS_FAILED_REQUEST, IS_WARNING, kind_code, LogEvents, type EventRun } from './log_events';
import { LOGS_NOT_LOADED, LOGS_NOT_READ, load_bug_logs } from './logs_loader';
import { read_bug_logs, type BugLogs } from './report_logs';
import { logs_splitter, type LogsFileTop } from './logs_splitter';

// Every byte boundary of a text a snippet could write: strings holding quotes, backslashes,
// brackets, "},{", escapes and characters of two to four bytes, numbers and literals of every form,
// nested lists of objects, elements that are no events, members before and after the events (one
// of them with "},{" of its own), and escaped keys.
const FILE = JSON.stringify({
  page: { url: 'https://shop.test/a"]}', title: 'Cart, [1]' },
  events: [
    { t: 1, kind: 'console', level: 'log', text: 'quote " backslash \\ brace } bracket ] comma , accents é ✓ 😀' },
    {
      t: 2,
      kind: 'request',
      method: 'GET',
      url: 'https://api.test/x',
      requestHeaders: [
        { name: 'A', value: '\\"' },
        { name: 'B', value: '},{' },
      ],
      graphql: { operationName: 'Q' },
    },
    [],
    'loose text',
    7,
    { t: 3, kind: 'console', text: '\\' },
    { t: 4.5e3, kind: 'console', level: 'warn', text: '\b\f\n\r\t/', values: [-0, 0.25, 1e-3, 1.5e10, true, false, null, {}, [[]]] },
    { t: 5, kind: 'request', status: 500, failed: null, requestHeaders: [] },
    { t: 6, kind: 'request', status: 200, failed: {} },
    { t: -1, kind: 'console', text: 'before the recording' },
    { kind: 'console', target: { t: 7 } },
  ],
  device: { viewport: { width: 10, height: 5, dpr: 2 } },
  metadata: { list: [{ a: 1 }, { b: '"},{"' }] },
})
  .replace('"device"', '"dev\\u0069ce"')
  .replace('"level":"warn"', '"l\\u0065vel":"w\\u0061rn"')
  .replace('{"t":6,', '{"t":6,"t":"soon","t":9,"t":6,');

const utf8 = new TextEncoder();
const decoder = new TextDecoder();

/** Each event of a run, parsed from where the run says it lies, with its columns. */
const events_of = (run: EventRun) =>
  Array.from(run.times, (t, i) => ({ event: read_log_event(JSON.parse(decoder.decode(run.bytes.subarray(run.starts[i], run.ends[i])))), t, kind: run.kinds[i], flags: run.flags[i] }));

/** The events of a list as reading it whole gives them, with the columns they should have. */
const expected_events = (entries: readonly unknown[]) => entries.flatMap((entry) => {
  const event = read_log_event(entry);
  return event === null ? [] : [{ event, t: event.t, kind: kind_code(event.kind), flags: event_flags(event) }];
});

/** The file's bytes given to a splitter in pieces of `size`, with the events its runs hold. */
function split(text: string, size: number, runBytes = { first: 1, then: 7 }): { events: unknown[]; top: LogsFileTop | null } {
  const bytes = utf8.encode(text);
  const splitter = logs_splitter(runBytes);
  const events: unknown[] = [];
  for (let at = 0; at < bytes.length; at += size) {
    const runs = splitter.push(bytes.subarray(at, at + size));
    if (runs === null) return { events, top: null };
    for (const run of runs) events.push(...events_of(run));
  }
  return { events, top: splitter.end() };
}

describe('the logs splitter', () => {
  const whole = JSON.parse(FILE) as { events: unknown[]; page: unknown; device: unknown; metadata: unknown };

  it.each([1, 2, 3, 5, 16, FILE.length])('reads what JSON.parse reads, given pieces of %i bytes', (size) => {
    for (const runBytes of [{ first: 1, then: 1 }, { first: 3, then: 7 }, undefined]) {
      const { events, top } = split(FILE, size, runBytes);
      expect(events).toEqual(expected_events(whole.events));
      expect(top).toEqual({ members: { page: whole.page, device: whole.device, metadata: whole.metadata }, hasEvents: true });
    }
  });

  it.each([
    ['an empty list', '{"events":[]}', []],
    ['white space around everything', ' \n{ "events" : [ {"t":1,"kind":"action"} , 2 ,{ } ] , "a" : 1 }\n', [{ t: 1, kind: 'action' }]],
    ['a byte-order mark before the object', '\ufeff{"events":[{"t":1,"kind":"action"}]}', [{ t: 1, kind: 'action' }]],
  ])('reads %s', (_name, text, expected) => {
    for (const size of [1, text.length]) expect(split(text, size)).toEqual({ events: expected_events(expected), top: expect.objectContaining({ hasEvents: true }) as unknown });
  });

  it('tells a file whose events are no list, or absent, or that is no object, from one with events', () => {
    expect(split('{"events":"none"}', 4).top).toEqual({ members: { events: 'none' }, hasEvents: false });
    expect(split('{"events":[1],"events":{}}', 4).top?.hasEvents).toBe(false);
    expect(split('{}', 1).top).toEqual({ members: {}, hasEvents: false });
    for (const text of ['[1]', '"text"', '7']) expect(split(text, 1).top).toBeNull();
  });

  it.each([
    '',
    '{"events":[1,,2]}',
    '{"events":[,1]}',
    '{"events":[1,]}',
    '{"events":[1]',
    '{"events":[1]} x',
    '{"events":[1] "a":1}',
    '{"events":[1]]}',
    '{"events":[{"t":1]}]}',
    '{"events":["open]}',
    '{"events":[1}',
    '{"a":1,}',
    '{,"a":1}',
    '{"a" 1}',
    '{1:2}',
    '{"a":[1}',
    '{"a":1}}',
    '{"events":[tru]}',
    '{"events":[1, ,2]}',
    '{"events":[1 2]}',
    '{"events":[{"t":1}{"t":2}]}',
    '{"events":[01]}',
    '{"events":[1.]}',
    '{"events":[-]}',
    '{"events":[1e]}',
    '{"events":[+1]}',
    '{"events":[.5]}',
    '{"events":[nul]}',
    '{"events":["a\\x"]}',
    '{"events":["\\u12G4"]}',
    '{"events":["tab\there"]}',
    '{"events":[{"a":1,}]}',
    '{"events":[{,"a":1}]}',
    '{"events":[{"a" 1}]}',
    '{"events":[{1:2}]}',
    '{"events":[[1,]]}',
    '{"events":[{"a":[1}]}',
    '{"events":[{"a":1]]}',
    '{"events":["a"b]}',
  ])('refuses %j as JSON.parse does', (text) => {
    expect(() => JSON.parse(text)).toThrow();
    for (const size of [1, 3, Math.max(1, text.length)]) expect(split(text, size).top).toBeNull();
  });
});

// Long enough that the reader hands it over in several runs.
const EVENTS = Array.from({ length: 40_000 }, (_, i) => ({ t: i * 10, kind: 'console', level: 'log', text: `row ${i}` }));

/** A response whose body arrives in pieces, each a timer's turn after the last, as from a slow network. */
function slow_response(bytes: Uint8Array, pieces: number, failAfter = Number.POSITIVE_INFINITY): Response {
  const size = Math.ceil(bytes.length / pieces);
  let at = 0;
  let sent = 0;
  const body = new ReadableStream<Uint8Array>({
    async pull(controller) {
      await new Promise((resolve) => setTimeout(resolve, 15));
      if (sent >= failAfter) return controller.error(new TypeError('network gone'));
      if (at >= bytes.length) return controller.close();
      controller.enqueue(bytes.slice(at, at + size));
      at += size;
      sent += 1;
    },
  });
  return new Response(body);
}

const times = (events: LogEvents) => Array.from({ length: events.length }, (_, i) => events.time(i));

describe('the index of the events', () => {
  // Events out of time order across runs, of every kind and flag, and elements the viewer drops.
  const file = {
    events: [
      { t: 30, kind: 'console', level: 'warn', text: 'slow' },
      { t: 10, kind: 'request', method: 'POST', url: 'https://api.test/pay', status: 502 },
      { t: 'soon', kind: 'console', text: 'no time' },
      { t: 20, kind: 'request', url: 'https://api.test/x', failed: { errorText: 'net::ERR_FAILED' } },
      { t: 20, kind: 'exception', name: 'TypeError', message: 'x is undefined' },
      { t: 40, kind: 'other' },
      { t: 5, kind: 'navigation', url: 'https://shop.test/é', title: 'Café' },
      { t: 50, kind: 'console', level: 'error', text: 'boom' },
      { t: 15, kind: 'action', action: 'click', target: { name: 'Pay' } },
    ],
  };

  it('holds the events that reading the file whole gives, in time order, with their kinds and flags', () => {
    const expected = [...read_bug_logs(file)!.events];
    for (const runBytes of [{ first: 1, then: 1 }, { first: 60, then: 200 }, undefined]) {
      const splitter = logs_splitter(runBytes);
      // The file comes in one piece, as some engines gunzip it: it is still handed over in runs.
      const runs = splitter.push(utf8.encode(JSON.stringify(file)))!;
      if (runBytes !== undefined) expect(runs.length).toBeGreaterThan(1);
      const events = LogEvents.of_runs(runs);
      expect([...events]).toEqual(expected);
      expect(times(events)).toEqual(expected.map((e) => e.t));
      expect(expected.map((_, i) => events.kind(i))).toEqual(expected.map((e) => e.kind));
      const flagged = (flag: number) => events.flagged(flag).map((i) => events.at(i).t);
      expect([flagged(IS_ERROR), flagged(IS_FAILED_REQUEST), flagged(IS_WARNING)]).toEqual([[20, 50], [10, 20], [30]]);
      expect(events.flagged(IS_ERROR | IS_FAILED_REQUEST, 20)).toHaveLength(3);
      expect(events.of_kinds('request', 'action').map((i) => events.kind(i))).toEqual(['request', 'action', 'request']);
      expect(events.at(0)).toBe(events.at(0));
    }
  });
});

describe('loading the logs', () => {
  it('hands over the first events before the file has arrived, then the whole log in time order', async () => {
    const events = [...EVENTS.slice(0, 30_000), { t: 5, kind: 'console', text: 'late' }, ...EVENTS.slice(30_000)];
    const body = new Uint8Array(gzipSync(JSON.stringify({ page: { url: 'https://shop.test/' }, events })));
    const partials: BugLogs[] = [];
    let arrived = false;
    const outcome = await load_bug_logs('https://store.test/logs', {
      fetcher: async () => {
        const response = slow_response(body, 6);
        void response.clone().arrayBuffer().then(() => (arrived = true));
        return response;
      },
      onPartial: (logs) => partials.push(logs) && expect(arrived).toBe(false),
    });
    expect(partials.length).toBeGreaterThan(0);
    const first = partials[0]!.events;
    expect(first.length).toBeGreaterThan(0);
    expect(first.length).toBeLessThan(events.length);
    expect(times(first)).toEqual(events.slice(0, first.length).map((e) => e.t));
    if (!outcome.ok) throw new Error(outcome.message);
    expect(outcome.complete).toBe(true);
    expect(outcome.logs.page.url).toBe('https://shop.test/');
    expect(times(outcome.logs.events)).toEqual(events.map((e) => e.t).sort((a, b) => a - b));
    expect(outcome.logs.events.at(0)).toMatchObject({ t: 0, kind: 'console', text: 'row 0' });
  });

  it.each([
    ['a body cut by the network', (body: Uint8Array) => slow_response(body, 6, 2), LOGS_NOT_LOADED],
    ['gzip cut short', (body: Uint8Array) => new Response(body.slice(0, body.length - 20)), LOGS_NOT_READ],
    ['an empty body', () => new Response(null), LOGS_NOT_READ],
    ['a run of events that is no JSON', () => new Response(`{"events":[${JSON.stringify(EVENTS).slice(1, -1)},{"t":1,"kind":"console" "text":"x"}]}`), LOGS_NOT_READ],
  ])('says %s', async (_name, respond, message) => {
    const body = new Uint8Array(gzipSync(JSON.stringify({ events: EVENTS })));
    expect(await load_bug_logs('https://store.test/logs', { fetcher: async () => respond(body) })).toEqual({ ok: false, message });
  });

  it('stops reading when the page no longer wants the logs', async () => {
    const abort = new AbortController();
    const body = new Uint8Array(gzipSync(JSON.stringify({ events: EVENTS })));
    const outcome = load_bug_logs('https://store.test/logs', { fetcher: async () => slow_response(body, 6), signal: abort.signal, onPartial: () => abort.abort() });
    expect(await outcome).toEqual({ ok: false, message: LOGS_NOT_LOADED });
  });
});
