import { describe, expect, it } from 'vitest';
import { ai_draft_plan, DRAFT_OVER_PERSON, DRAFT_OVER_UNSAVED, draft_done_text } from './ai_draft';
import { agent_prompt, agent_tool_calls } from './agent_prompt';
import { body_pieces, members_matching, mentioned_ids, put_mention, typed_mention, type Member } from './comment_mentions';
import { read_report_page } from './report_page_model';
import { click_ring, shot_key, steps_needing_shots } from './step_shots';
import { format_choices, read_formats } from './report_formats';
import { activity_age, activity_lines, read_transcript } from './report_activity';
import { navigation_text } from './logs_viewer';
import { current_step } from './report_steps';
import { header_text, transfer_size } from './request_detail';
import { duration_words, environment_text, speed_hint } from './report_text';

const ann: Member = { userId: 'u1', name: 'Ann Lee', email: 'ann@shop.test' };
const bob: Member = { userId: 'u2', name: 'Bob', email: 'robert@shop.test' };
const team = [ann, bob, ...Array.from({ length: 8 }, (_, i) => ({ userId: `m${i}`, name: `Member ${i}`, email: `m${i}@shop.test` }))];

describe('mentions in comments', () => {
  it.each([
    ['@an', 3, { start: 0, query: 'an' }],
    ['Hi @ro', 6, { start: 3, query: 'ro' }],
    ['Hi\n@', 4, { start: 3, query: '' }],
    ['mail@an', 7, null],
    ['@ann lee', 8, null],
    ['@Zoë', 4, { start: 0, query: 'Zoë' }],
    [`@${'a'.repeat(41)}`, 42, null],
    ['@an and more', 3, { start: 0, query: 'an' }],
  ])('finds the mention typed before the caret in %j', (text, caret, expected) => {
    expect(typed_mention(text, caret)).toEqual(expected);
  });

  it('lists up to six members by name or e-mail, and puts the chosen name in the text', () => {
    expect(members_matching(team, 'ROB').map((m) => m.userId)).toEqual(['u2']);
    expect(members_matching(team, 'shop')).toHaveLength(6);
    const typed = typed_mention('Hi @an, look', 6)!;
    expect(put_mention('Hi @an, look', 6, typed, ann)).toEqual({ text: 'Hi @Ann Lee , look', caret: 12 });
  });

  it('sends only the chosen members still named, and marks named mentions in a posted body', () => {
    expect(mentioned_ids('@Ann Lee and @Ann Lee, not Bob', [ann, bob])).toEqual(['u1']);
    expect(body_pieces('Ask @Ann Lee or @Ann (a+b)', ['Ann', 'Ann Lee'])).toEqual([
      { text: 'Ask ', mention: false },
      { text: '@Ann Lee', mention: true },
      { text: ' or ', mention: false },
      { text: '@Ann', mention: true },
      { text: ' (a+b)', mention: false },
    ]);
    expect(body_pieces('<b>@x</b>', [])).toEqual([{ text: '<b>@x</b>', mention: false }]);
  });
});

describe('report actions', () => {
  it('asks before replacing unsaved changes and a person’s edits, and overwrites only the latter', () => {
    expect(ai_draft_plan(false, false)).toEqual({ ask: [], overwrite: false });
    expect(ai_draft_plan(true, false)).toEqual({ ask: [DRAFT_OVER_UNSAVED], overwrite: false });
    expect(ai_draft_plan(true, true)).toEqual({ ask: [DRAFT_OVER_UNSAVED, DRAFT_OVER_PERSON], overwrite: true });
    expect(draft_done_text({ missingRequired: ['summary'] })).toBe('Draft ready. Some required sections still need you.');
    expect(draft_done_text({ missingRequired: [] })).toBe('Draft ready. Check it before marking it ready.');
    expect(draft_done_text(null)).toBe('Draft ready. Check it before marking it ready.');
  });

  it('gives an agent the prompt and the tool calls for the report and its recording', () => {
    expect(agent_prompt('rep1', 'vid1')).toBe(
      'Use the Vantorix MCP server to read bug report rep1: call bug_get_recording_context with {"reportId":"rep1"} for the report, transcript, device, console errors, failed requests and steps, then get_video_diagnostics with {"videoId":"vid1"} for the full console, network and action logs. Find the likely cause in our code and suggest a fix. To update the report, use bug_save_report with the same reportId.',
    );
    expect(agent_tool_calls('rep1', 'vid1')).toBe(
      '[\n  {\n    "tool": "bug_get_recording_context",\n    "arguments": {\n      "reportId": "rep1"\n    }\n  },\n  {\n    "tool": "get_video_diagnostics",\n    "arguments": {\n      "videoId": "vid1",\n      "failedOnly": true\n    }\n  }\n]',
    );
  });

  it('reads share links with their modes, dropping those without a token', () => {
    const page = read_report_page({
      report: { reportId: 'rep1', aiStatus: 'drafting', aiError: 'Quota reached', personEdited: true },
      shareLinks: [{ _id: 's1', token: 't1', name: 'Client', shareDevtools: 'summary', hasPassword: true }, { _id: 's2', token: 't2', shareDevtools: true }, { _id: 's3' }],
    })!;
    expect(page.shareLinks.map((l) => [l.id, l.mode, l.hasPassword])).toEqual([
      ['s1', 'summary', true],
      ['s2', 'full', false],
    ]);
    expect([page.aiDrafting, page.aiError, page.personEdited, page.aiAvailable]).toEqual([true, 'Quota reached', true, false]);
  });
});

describe('step screenshots', () => {
  it.each([
    [1280, 720, { x: 0.5, y: 0.25 }, { x: 640, y: 180, radius: 18, lineWidth: 4.5 }],
    [400, 300, { x: 0, y: 1 }, { x: 0, y: 300, radius: 14, lineWidth: 3.5 }],
    [3840, 2160, { x: 1, y: 0 }, { x: 3840, y: 0, radius: 54, lineWidth: 13.5 }],
    [100, 40, { x: 0.5, y: 0.5 }, { x: 50, y: 20, radius: 14, lineWidth: 3.5 }],
  ])('rings a click on a %i×%i picture', (width, height, click, ring) => {
    expect(click_ring(width, height, click)).toEqual(ring);
  });

  it('takes the steps with a screenshot time and none stored, once per time', () => {
    const step = { text: 'Step', tMs: 0, screenshotUrl: null, click: null };
    const steps = [
      { ...step, screenshotAtMs: 1000, screenshotStorageId: null },
      { ...step, screenshotAtMs: 2000, screenshotStorageId: 'kept' },
      { ...step, screenshotAtMs: null, screenshotStorageId: null },
      { ...step, screenshotAtMs: 4000, screenshotStorageId: null },
    ];
    expect(steps_needing_shots(steps, new Set()).map((s) => [s.index, s.atMs])).toEqual([
      [0, 1000],
      [3, 4000],
    ]);
    expect(steps_needing_shots(steps, new Set([shot_key(0, 1000)])).map((s) => s.index)).toEqual([3]);
    expect(steps_needing_shots(steps, new Set([shot_key(0, 999)])).map((s) => s.index)).toEqual([0, 3]);
  });
});

describe('the player and the format of a report', () => {
  it.each([
    [0, 1, '0 s'],
    [45_400, 1, '45 s'],
    [120_000, 1, '2 min'],
    [125_000, 1.25, '2 min 5 s → 1 min 40 s'],
    [3_000, 2, '3 s → 2 s'],
    [61_000, 1.5, '1 min 1 s → 41 s'],
  ])('hints %i ms at %f×', (ms, speed, hint) => {
    expect(speed_hint(ms, speed)).toBe(hint);
  });

  it('keeps a format no longer offered in the list as archived, and fills the environment as key: value lines', () => {
    const { formats } = read_formats({ formats: [{ id: 'default', name: 'Standard bug report' }] });
    expect(format_choices(formats, 'old', 'Old one')).toEqual([
      { value: 'default', label: 'Standard bug report' },
      { value: 'old', label: 'Old one (archived)' },
    ]);
    expect(format_choices(formats, 'default', 'Standard bug report')).toHaveLength(1);
    expect(environment_text([['OS', 'macOS 15.2 (arm64)'], ['Language', 'fr-FR']])).toBe('OS: macOS 15.2 (arm64)\nLanguage: fr-FR');
    expect(duration_words(59_600)).toBe('1 min');
  });
});

describe('the activity and the transcript of a report', () => {
  const now = Date.UTC(2026, 11, 19, 12);
  it.each([
    [now - 30_000, 'just now'],
    [now - 60_000, '1 min ago'],
    [now - 59 * 60_000 - 59_000, '59 min ago'],
    [now - 60 * 60_000, '1 hour ago'],
    [now - 5 * 3_600_000, '5 hours ago'],
    [now - 24 * 3_600_000, '1 day ago'],
    [now - 3 * 86_400_000, '3 days ago'],
    [now + 60_000, 'just now'],
  ])('words an age of %i', (at, words) => {
    expect(activity_age(at, now)).toBe(words);
  });

  it('names the creation, then the last six activities with their details', () => {
    const activity = [
      ...Array.from({ length: 3 }, () => ({ kind: 'ai_drafted', byName: 'Old', detail: null, at: null })),
      { kind: 'ai_drafted', byName: 'Vantorix', detail: null, at: now - 120_000 },
      { kind: 'agent_drafted', byName: 'Claude', detail: 'from the transcript', at: null },
      { kind: 'marked_ready', byName: 'Dana', detail: null, at: null },
      { kind: 'shared_link', byName: 'Dana', detail: null, at: null },
      { kind: 'limited_team', byName: 'Omar', detail: null, at: null },
      { kind: 'renamed', byName: 'Omar', detail: null, at: null },
    ];
    expect(activity_lines({ createdBy: 'Kat', sourceLabel: 'Checkout bug', createdAt: now - 2 * 86_400_000, activity }, now)).toEqual([
      'Kat created this report via Checkout bug · 2 days ago',
      'Vantorix drafted with built-in AI · 2 min ago',
      'Claude drafted by an AI agent over MCP (from the transcript)',
      'Dana marked it ready',
      'Dana shared it with anyone who has the link',
      'Omar limited it to the library',
      'Omar renamed',
    ]);
  });

  it.each([
    [{ segments: [{ startMs: 1200, text: ' Here it breaks ' }, { startMs: 3000, text: ' ' }], status: 'done' }, { kind: 'segments', segments: [{ startMs: 1200, text: 'Here it breaks' }] }],
    [{ segments: [], status: 'running' }, { kind: 'note', text: 'Transcription is still running…' }],
    [{ status: 'too_long' }, { kind: 'note', text: 'This recording is longer than the transcription limit.' }],
    [{ status: 'failed' }, { kind: 'note', text: "Transcription couldn't be completed for this recording." }],
    [null, { kind: 'note', text: "No transcript for this recording. Nothing was said, or transcription isn't set up." }],
  ])('reads the transcript %j', (value, expected) => {
    expect(read_transcript(value)).toEqual(expected);
  });
});

describe('navigation rows', () => {
  const navigation = (url: string, title: string, transition: string) => ({ t: 0, kind: 'navigation' as const, url, title, transition, sameDocument: false });
  it.each([
    [navigation('https://shop.test/cart?x=1', 'Cart', 'load'), 'Opened Cart · /cart'],
    [navigation('https://shop.test/pay', 'Pay', 'link'), 'Went to Pay · /pay'],
    [navigation('https://shop.test/', '', 'link'), 'Went to /'],
    [navigation('not an address', '', 'link'), 'Went to not an address'],
  ])('words %j', (event, words) => {
    expect(navigation_text(event)).toBe(words);
  });
});

describe('the current step', () => {
  const steps = [1000, 4000, 9000].map((tMs) => ({ text: '', tMs, screenshotAtMs: null, screenshotStorageId: null, screenshotUrl: null, click: null }));
  it.each([
    [0, -1],
    [749, -1],
    [750, 0],
    [3749, 0],
    [3750, 1],
    [60_000, 2],
  ])('at %i ms is step %i', (playheadMs, index) => {
    expect(current_step(steps, playheadMs)).toBe(index);
  });
});

describe('a request of the network log', () => {
  it.each([
    [0, '0 B'],
    [999, '999 B'],
    [1000, '1.0 kB'],
    [15_360, '15.4 kB'],
    [999_949, '999.9 kB'],
    [1_000_000, '1.0 MB'],
    [2_460_000, '2.5 MB'],
  ])('sizes %i bytes', (bytes, text) => {
    expect(transfer_size(bytes)).toBe(text);
  });

  it('shows a redacted header by its rule, never its value', () => {
    expect(header_text({ name: 'Authorization', value: 'Bearer abc', redacted: 'auth-headers' })).toBe('Redacted by rule auth-headers');
    expect(header_text({ name: 'Cookie', value: 'sid=1', redacted: 'redacted' })).toBe('Redacted');
    expect(header_text({ name: 'Accept', value: 'application/json', redacted: null })).toBe('application/json');
  });
});
