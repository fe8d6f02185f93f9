import { gzipSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import type { RequestEvent } from './bug_logs';
import { read_bug_logs, type BugLogs } from './report_logs';
import { LOGS_NOT_LOADED, LOGS_NOT_READ, load_bug_logs } from './logs_loader';
import { build_har, curl_command, har_file_name } from './har_export';
import { environment_rows, markdown_issue, section_id, suggest_steps } from './report_text';

const logs = read_bug_logs({
  page: { url: 'https://shop.test/cart', title: 'Cart' },
  device: { timeZone: 'Europe/Paris', os: { name: 'macOS', version: '15.2', architecture: 'arm64' }, browser: { name: 'Chrome', version: '131' }, viewport: { width: 1000, height: 500, dpr: 2 }, screen: { width: 1728, height: 1117 }, connection: { effectiveType: '4g', downlink: 10, rtt: 50 }, language: 'fr-FR' },
  metadata: { plan: 'pro', flags: { beta: true } },
  segments: { startedAtEpochMs: Date.UTC(2026, 11, 19, 9, 0) },
  droppedEvents: 3,
  events: [
    { t: 4000, kind: 'request', method: 'POST', url: 'https://api.shop.test/pay?x=1', status: 500, statusText: 'Internal Server Error', durationMs: 320, requestHeaders: [{ name: 'Content-Type', value: 'application/json' }, { name: 'Cookie', value: 'sid=1; theme=dark' }, { name: 'Host', value: 'api.shop.test' }], requestBody: '{"card":"it\'s"}', requestBytes: 15, responseBytes: 40, mimeType: 'application/json', type: 'fetch' },
    { t: 1000, kind: 'action', action: 'click', target: { name: 'Pay now' }, x: 500, y: 600 },
    { t: 1200, kind: 'action', action: 'click', target: { role: 'button' } },
    { t: 3000, kind: 'navigation', url: 'https://shop.test/pay', title: 'Pay', transition: 'link' },
    { t: 5000, kind: 'exception', name: 'TypeError', message: 'x is undefined' },
    { t: 'soon', kind: 'console', text: 'dropped' },
    { t: 6000, kind: 'unknown' },
  ],
}) as BugLogs;
const request = [...logs.events].find((e) => e.kind === 'request') as RequestEvent;

describe('the logs of a report', () => {
  it('reads events in time order and drops what it cannot read', () => {
    expect([...logs.events].map((e) => `${e.t}:${e.kind}`)).toEqual(['1000:action', '1200:action', '3000:navigation', '4000:request', '5000:exception']);
    expect(read_bug_logs({ events: 'none' })).toBeNull();
  });

  it.each([
    ['gzip JSON', gzipSync(JSON.stringify({ events: [{ t: 1, kind: 'console', level: 'error', text: 'boom' }] })), true, ''],
    ['plain JSON', Buffer.from(JSON.stringify({ events: [] })), true, ''],
    ['JSON without events', Buffer.from('{"page":{}}'), false, LOGS_NOT_READ],
    ['no JSON', Buffer.from('<html>'), false, LOGS_NOT_READ],
    ['broken gzip', Buffer.from([0x1f, 0x8b, 1, 2, 3]), false, LOGS_NOT_READ],
  ])('loads %s', async (_name, body, ok, message) => {
    const outcome = await load_bug_logs('https://store.test/logs', { fetcher: async () => new Response(new Uint8Array(body)) });
    expect(outcome.ok).toBe(ok);
    if (!outcome.ok) expect(outcome.message).toBe(message);
  });

  it('says the logs could not be loaded when the fetch fails', async () => {
    expect(await load_bug_logs('x', { fetcher: async () => new Response('', { status: 403 }) })).toEqual({ ok: false, message: LOGS_NOT_LOADED });
    expect(await load_bug_logs('x', { fetcher: () => Promise.reject(new TypeError('offline')) })).toEqual({ ok: false, message: LOGS_NOT_LOADED });
  });
});

describe('exports of a report', () => {
  it('writes HAR entries with pages, post data, errors and cookie names', () => {
    const har = build_har(logs) as { log: { pages: { id: string; title: string }[]; entries: unknown[] } };
    expect(har.log.pages.map((p) => [p.id, p.title])).toEqual([
      ['page_0', 'https://shop.test/cart'],
      ['page_1', 'https://shop.test/pay'],
    ]);
    const [entry] = har.log.entries;
    expect(entry).toMatchObject({
      pageref: 'page_1',
      startedDateTime: '2026-12-19T09:00:04.000Z',
      time: 320,
      request: { method: 'POST', queryString: [{ name: 'x', value: '1' }], postData: { mimeType: 'application/json' }, bodySize: 15 },
      response: { status: 500, statusText: 'Internal Server Error', bodySize: 40 },
      timings: { wait: 320, ssl: -1 },
      _vantorixCookieNames: ['sid', 'theme'],
    });
  });

  it.each([
    ['Checkout: 500 error!', 'Checkout-500-error-.har'],
    ['  ', 'bug-report.har'],
    ['x'.repeat(70), `${'x'.repeat(60)}.har`],
  ])('names the HAR of %j %s', (title, name) => {
    expect(har_file_name(title)).toBe(name);
  });

  it('writes a request as a cURL command, quotes escaped, transport headers left out', () => {
    expect(curl_command(request)).toBe(
      "curl 'https://api.shop.test/pay?x=1' \\\n  -X POST \\\n  -H 'Content-Type: application/json' \\\n  -H 'Cookie: sid=1; theme=dark' \\\n  --data-raw '{\"card\":\"it'\\''s\"}'",
    );
  });

  it('lists the environment rows in their order, the custom metadata and the guest last', () => {
    const rows = environment_rows(logs, { name: 'Kat', reference: 'T-42', country: 'fr', capturedAt: Date.UTC(2026, 11, 19, 9, 0) }, { width: 1920, height: 1080, sizeBytes: 5_452_595 });
    expect(rows).toEqual([
      ['Timestamp', 'Dec 19, 2026, 10:00 AM GMT+1 (Europe/Paris)'],
      ['Country', 'France (FR)'],
      ['OS', 'macOS 15.2 (arm64)'],
      ['Browser', 'Chrome 131'],
      ['Window size', '1000×500 @2x'],
      ['Screen', '1728×1117'],
      ['Recording size', '1920×1080 · 5.2 MB'],
      ['Page', 'https://shop.test/cart'],
      ['Network', '4g, 10 Mbps, 50 ms RTT'],
      ['Language', 'fr-FR'],
      ['plan', 'pro'],
      ['flags', '{"beta":true}'],
      ['Reported by', 'Kat'],
      ['Reference', 'T-42'],
    ]);
    expect(environment_rows(null, { name: null, reference: null, country: null, capturedAt: Date.UTC(2026, 0, 1) }, null)).toEqual([['Timestamp', 'Jan 1, 2026, 12:00 AM UTC']]);
  });
});

describe('steps and sections', () => {
  it('suggests steps from clicks, dropping repeats within 1.5 s, and from speech without actions', () => {
    const clicks = read_bug_logs({ events: Array.from({ length: 20 }, (_, i) => ({ t: i * 200, kind: 'action', action: 'click', target: { name: 'Next' } })) })!;
    expect(suggest_steps(clicks, 60_000, []).map((s) => s.tMs)).toEqual([0, 1600, 3200]);
    expect(suggest_steps(logs, 60_000, [])).toEqual([
      { text: 'Click Pay now', tMs: 1000, click: { x: 0.5, y: 1 } },
      { text: 'Go to Pay', tMs: 3000 },
      { text: 'x is undefined', tMs: 5000 },
    ]);
    expect(suggest_steps(read_bug_logs({ events: [] }), 60_000, [{ startMs: 1234.6, text: ' It freezes here ' }, { startMs: 9000, text: ' ' }])).toEqual([{ text: 'It freezes here', tMs: 1235 }]);
  });

  it.each([
    ['2. Steps taken', 'field_2_steps_taken'],
    ['Expected result', 'expected_result'],
    ['Résumé & notes', 're_sume_notes'], // decomposed, not stripped: the web application makes the same ids
    ['!!!', 'field'],
  ])('gives the section %j the id %s', (label, id) => {
    expect(section_id(label)).toBe(id);
  });

  it('writes the Markdown issue with steps linked to the video and a diagnostics list', () => {
    const text = markdown_issue({
      title: '',
      sections: [
        { id: 'summary', label: 'Summary', kind: 'text' },
        { id: 'environment', label: 'Environment', kind: 'environment' },
        { id: 'steps', label: 'Steps to reproduce', kind: 'steps' },
        { id: 'severity', label: 'Severity', kind: 'select' },
        { id: 'actual', label: 'Actual result', kind: 'text' },
      ],
      fields: { summary: 'Pay fails.\n\n\n\nAlways.', environment: 'OS: a|b' },
      steps: [{ text: 'Click Pay', tMs: 61_900, screenshotUrl: 'https://s.test/1.jpg' }],
      environment: [],
      diagnostics: { counts: { errors: 1, warnings: 0, failedRequests: 1, requests: 4, actions: 2 }, highlights: [{ tMs: 4000, kind: 'request', label: 'POST `/pay`', detail: '500' }] },
      videoLink: (s) => `https://app.test/bug-reports/r1?t=${s}`,
    });
    expect(text).toBe(
      [
        '# Bug report',
        '',
        '## Summary',
        '',
        'Pay fails.',
        '',
        'Always.',
        '',
        '## Environment',
        '',
        '| | |',
        '| --- | --- |',
        '| OS | a\\|b |',
        '',
        '## Steps to reproduce',
        '',
        '1. [1:01](https://app.test/bug-reports/r1?t=61) Click Pay ([screenshot](https://s.test/1.jpg))',
        '',
        '**Severity:** —',
        '',
        '## Actual result',
        '',
        '_—_',
        '',
        '## Diagnostics',
        '',
        '1 errors, 0 warnings, 1 failed of 4 requests, 2 actions.',
        '',
        "- [0:04](https://app.test/bug-reports/r1?t=4) Failed request: `POST '/pay'` (500)",
        '',
      ].join('\n'),
    );
  });
});
