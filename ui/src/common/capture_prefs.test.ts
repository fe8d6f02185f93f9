import { describe, expect, it } from 'vitest';
import { CAPTURE_PREF_KEYS, is_capture_pref_key, reconcile_capture_prefs } from './capture_prefs';

const AREA = { displayId: 2, x: 10, y: 20, width: 300, height: 200 };

function reader(local: Record<string, string>) {
  return (key: string) => local[key] ?? null;
}

describe('is_capture_pref_key', () => {
  it('accepts exactly the mirrored keys', () => {
    for (const key of CAPTURE_PREF_KEYS) expect(is_capture_pref_key(key)).toBe(true);
    for (const key of ['', 'vantorix-theme', 'VANTORIX-SELF-TIMER', null, undefined]) {
      expect(is_capture_pref_key(key)).toBe(false);
    }
  });
});

describe('reconcile_capture_prefs', () => {
  it.each<[string, unknown, Record<string, string>, Record<string, string>, unknown]>([
    ['a reply that is not an object', 'nope', { 'vantorix-self-timer': '3' }, {}, null],
    ['a reply without storage', { saved: true }, { 'vantorix-self-timer': '3' }, {}, null],
    ['storage that agrees', { storage: { 'vantorix-self-timer': '3' }, saved: true }, { 'vantorix-self-timer': '3' }, {}, null],
    [
      'core texts the window lacks or holds differently',
      { storage: { 'vantorix-self-timer': '5', 'vantorix-last-view': 'record' }, saved: true },
      { 'vantorix-self-timer': '3' },
      { 'vantorix-self-timer': '5', 'vantorix-last-view': 'record' },
      null,
    ],
    [
      'keys only the window holds, ignoring keys that are not mirrored',
      { storage: { 'vantorix-last-view': 'record' }, saved: true },
      { 'vantorix-self-timer': '3', 'vantorix-theme': 'dark' },
      { 'vantorix-last-view': 'record' },
      { storage: { 'vantorix-self-timer': '3' } },
    ],
    [
      'a core value that is not text as a key the core lacks',
      { storage: { 'vantorix-self-timer': 3 }, saved: true },
      { 'vantorix-self-timer': '3' },
      {},
      { storage: { 'vantorix-self-timer': '3' } },
    ],
    [
      'the last area before the core has saved',
      { storage: { 'vantorix-area-last': '{}' }, saved: false },
      { 'vantorix-area-last': JSON.stringify({ area: { ...AREA, pixelWidth: 600 }, scale: 2 }) },
      { 'vantorix-area-last': '{}' },
      { area: AREA },
    ],
    [
      'no area once the core has saved',
      { storage: {}, saved: true },
      { 'vantorix-area-last': JSON.stringify({ area: AREA }) },
      {},
      { storage: { 'vantorix-area-last': JSON.stringify({ area: AREA }) } },
    ],
    ['no area from unreadable JSON', { storage: { 'vantorix-area-last': '{' }, saved: false }, { 'vantorix-area-last': '{' }, {}, null],
    [
      'no area with a field that is not a finite number',
      { storage: { 'vantorix-area-last': 'x' }, saved: false },
      { 'vantorix-area-last': '{"area":{"displayId":1,"x":0,"y":0,"width":"10","height":10}}' },
      { 'vantorix-area-last': 'x' },
      null,
    ],
  ])('handles %s', (_case, reply, local, toLocal, toCore) => {
    const result = reconcile_capture_prefs(reply, reader(local));
    expect(Object.fromEntries(result.toLocal)).toEqual(toLocal);
    expect(result.toCore).toEqual(toCore);
  });
});
