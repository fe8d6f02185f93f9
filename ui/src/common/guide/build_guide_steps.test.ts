import { describe, expect, it } from 'vitest';
import { build_guide_steps } from './build_guide_steps';
import { clean_ui_label } from './clean_ui_label';

const field = { label: 'Email', role: 'textbox', rect: { x: 10, y: 10, width: 200, height: 24 } };
const button = (label: string) => ({ label, role: 'button' });
const click = (tMs: number, x: number, target: unknown = button('Save')) => ({ tMs, type: 'click', target, point: { x, y: 40 } });
const typing = (tMs: number, value: string, target: unknown = field) => ({ tMs, type: 'type', target, value });

function texts(events: readonly unknown[]): string[] {
  return build_guide_steps(events).map((step) => step.text);
}

describe('guide steps from capture events', () => {
  it.each([
    ['a second click 300 ms later within 4 px is a double click', [click(0, 100), click(300, 104)], ['Double-click **Save**']],
    ['600 ms later on another target they stay two', [click(0, 100, button('A')), click(600, 104, button('B'))], ['Click **A**', 'Click **B**']],
    ['600 ms later on the same target the second is absorbed', [click(0, 100), click(600, 140)], ['Click **Save**']],
    ['1100 ms later on the same target it is a new step', [click(0, 100), click(1100, 140)], ['Click **Save**', 'Click **Save**']],
    ['typing 20 s apart into one field joins', [typing(0, 'ab'), typing(20_000, 'cd')], ['Type "abcd" in the **Email** field']],
    ['typing 40 s apart makes two steps', [typing(0, 'ab'), typing(40_000, 'cd')], ['Type "ab" in the **Email** field', 'Type "cd" in the **Email** field']],
    [
      'a click into a field then an e-mail address is one hidden typing step',
      [click(0, 20, field), typing(900, 'ada@example.com')],
      ['Type your email address in the **Email** field'],
    ],
    ['Return after typing is its submit key', [typing(0, 'hello'), { tMs: 500, type: 'key', value: 'Return' }], ['Type "hello" in the **Email** field and press **Return**']],
    ['a generated label names the control by its role', [click(0, 1, button('btn-3fa9c0d2x7k1q-zz'))], ['Click this button']],
    ['scrolls and hovers are no steps', [{ tMs: 0, type: 'scroll' }, { tMs: 10, type: 'hover', target: button('Help') }], []],
    ['a navigation after a click is absorbed', [click(0, 1, button('Docs')), { tMs: 2000, type: 'navigate', value: 'https://example.com/docs/' }], ['Click **Docs**']],
    ['a navigation alone names the host and path', [{ tMs: 0, type: 'navigate', value: 'https://www.example.com/a/b/' }], ['Go to [example.com/a/b](https://www.example.com/a/b/)']],
    ['a secure field hides the value', [{ tMs: 0, type: 'type', target: { label: 'Passcode', role: 'textbox' }, value: 'x', secure: true }], ['Type your password in the **Passcode** field']],
    ['a select from a menu', [{ tMs: 0, type: 'select', target: button('Copy'), value: 'Copy', container: 'Edit', containerRole: 'menu' }], ['Select **Copy** from the **Edit** menu']],
    ['a label with markup characters is escaped', [{ tMs: 0, type: 'check', target: button('2*2 [x]') }], ['Check **2\\*2 \\[x\\]**']],
    ['a label that ends with its noun and has a space', [click(0, 1, { label: 'Search bar', role: 'textbox' })], ['Click the **Search bar**']],
    ['events without a time or type are skipped', [{ type: 'click' }, { tMs: 1, type: 7 }, null, 'click'], []],
  ])('%s', (_what, events, expected) => {
    expect(texts(events)).toEqual(expected);
  });

  it('keeps the screenshot, click, time and capture time of the first event of a step', () => {
    const [step] = build_guide_steps([
      { tMs: 12.6, type: 'click', target: button('Save'), point: { x: 5, y: 6 }, at: 99, screenshot: { assetId: 'a1', width: 800.4, height: 600, suggestedRedactions: [] } },
      { tMs: 200, type: 'click', target: button('Save'), point: { x: 5, y: 6 }, at: 120, screenshot: { assetId: 'a2', width: 8, height: 6 } },
    ]);
    expect(step).toMatchObject({
      kind: 'step',
      timestampMs: 13,
      capturedAt: 99,
      action: { type: 'double_click' },
      image: { assetId: 'a1', width: 800, height: 600, viewMode: 'auto', click: { x: 5, y: 6 } },
    });
    expect(step?.id).toMatch(/^step-[0-9a-f]{12}$/);
  });
});

describe('clean_ui_label', () => {
  it.each([
    ['  •  Save changes:  ', 'Save changes'],
    ['“Open”', 'Open'],
    ['\u200BSettings\u200D', 'Settings'],
    ['—', ''],
    ['abc1-def2-ghi3-jkl4-mn', ''],
    ['3fa9c0d2', ''],
    ['ada@example.com', ''],
    ['Save 2', 'Save 2'],
    [`${'word '.repeat(15)}end`, 'word word word word word word word word word word word…'],
  ])('%j cleans to %j', (label, cleaned) => {
    expect(clean_ui_label(label)).toBe(cleaned);
  });
});
