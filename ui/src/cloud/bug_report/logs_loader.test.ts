import { gzipSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import type { BugLogs } from './bug_logs';
import { LOGS_NOT_LOADED, LOGS_NOT_READ, load_bug_logs } from './logs_loader';
import { logs_splitter, type LogsFileTop } from './logs_splitter';

// Every byte boundary of a text a snippet could write: strings holding quotes, backslashes,
// brackets and "},{", nested lists of objects, members before and after the events (one of them
// with "},{" of its own), and an escaped key.
const FILE = JSON.stringify({
  page: { url: 'https://shop.test/a"]}', title: 'Cart, [1]' },
  events: [
    { t: 1, kind: 'console', level: 'log', text: 'quote " backslash \\ brace } bracket ] comma ,' },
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
  ],
  device: { viewport: { width: 10, height: 5, dpr: 2 } },
  metadata: { list: [{ a: 1 }, { b: '"},{"' }] },
}).replace('"device"', '"dev\\u0069ce"');

function split(text: string, size: number): { events: unknown[]; top: LogsFileTop | null } {
  const splitter = logs_splitter();
  const events: unknown[] = [];
  for (let at = 0; at < text.length; at += size) {
    const run = splitter.push(text.slice(at, at + size));
    if (run === null) return { events, top: null };
    events.push(...run);
  }
  return { events, top: splitter.end() };
}

describe('the logs splitter', () => {
  const whole = JSON.parse(FILE) as { events: unknown[]; page: unknown; device: unknown; metadata: unknown };

  it.each([1, 2, 3, 5, 16, FILE.length])('reads what JSON.parse reads, given pieces of %i characters', (size) => {
    const { events, top } = split(FILE, size);
    expect(events).toEqual(whole.events);
    expect(top).toEqual({ members: { page: whole.page, device: whole.device, metadata: whole.metadata }, hasEvents: true });
  });

  it.each([
    ['an empty list', '{"events":[]}', []],
    ['white space around everything', ' \n{ "events" : [ {"t":1} , 2 ] , "a" : 1 }\n', [{ t: 1 }, 2]],
  ])('reads %s', (_name, text, expected) => {
    for (const size of [1, text.length]) expect(split(text, size)).toEqual({ events: expected, top: expect.objectContaining({ hasEvents: true }) as unknown });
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
  ])('refuses %j as JSON.parse does', (text) => {
    expect(() => JSON.parse(text)).toThrow();
    for (const size of [1, 3, Math.max(1, text.length)]) expect(split(text, size).top).toBeNull();
  });
});

const EVENTS = Array.from({ length: 400 }, (_, i) => ({ t: i * 10, kind: 'console', level: 'log', text: `row ${i}` }));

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

describe('loading the logs', () => {
  it('hands over the first events before the file has arrived, then the whole log in time order', async () => {
    const events = [...EVENTS.slice(0, 200), { t: 5, kind: 'console', text: 'late' }, ...EVENTS.slice(200)];
    const body = new Uint8Array(gzipSync(JSON.stringify({ page: { url: 'https://shop.test/' }, events })));
    const partials: BugLogs[] = [];
    const outcome = await load_bug_logs(
      'https://store.test/logs',
      async () => slow_response(body, 6),
      undefined,
      (logs) => partials.push(logs),
    );
    expect(partials.length).toBeGreaterThan(0);
    const first = partials[0]!.events;
    expect(first.length).toBeLessThan(events.length);
    expect(first.map((e) => e.t)).toEqual(events.slice(0, first.length).map((e) => e.t));
    if (!outcome.ok) throw new Error(outcome.message);
    expect(outcome.complete).toBe(true);
    expect(outcome.logs.page.url).toBe('https://shop.test/');
    expect(outcome.logs.events.map((e) => e.t)).toEqual(events.map((e) => e.t).sort((a, b) => a - b));
  });

  it.each([
    ['a body cut by the network', (body: Uint8Array) => slow_response(body, 6, 2), LOGS_NOT_LOADED],
    ['gzip cut short', (body: Uint8Array) => new Response(body.slice(0, body.length - 20)), LOGS_NOT_READ],
    ['an empty body', () => new Response(null), LOGS_NOT_READ],
  ])('says %s', async (_name, respond, message) => {
    const body = new Uint8Array(gzipSync(JSON.stringify({ events: EVENTS })));
    expect(await load_bug_logs('https://store.test/logs', async () => respond(body))).toEqual({ ok: false, message });
  });
});
