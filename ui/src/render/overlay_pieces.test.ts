import { describe, expect, it } from 'vitest';
import { camera_view_label } from './camera_view_label';
import { FramePacer } from './frame_pacer';
import { key_badge_width } from './interaction_draw';
import { revealed_lines } from './text_overlay_draw';
import { wrap_text } from './text_wrap';

const chars = (text: string) => text.length;

describe('wrap_text', () => {
  it.each([
    ['breaks between words before the width', 'one two three four', 9, 8, ['one two', 'three', 'four']],
    ['keeps the text’s own line breaks', 'a\nb c', 10, 8, ['a', 'b c']],
    ['keeps a word longer than the width whole', 'extraordinary', 5, 8, ['extraordinary']],
    ['stops at the line limit', 'a b c d e f g h i', 1, 7, ['a', 'b', 'c', 'd', 'e', 'f', 'g']],
    ['gives one empty line for empty text', '', 10, 8, ['']],
  ] as const)('%s', (_name, text, width, lines, expected) => {
    expect(wrap_text(chars, text, width, lines)).toEqual(expected);
  });
});

describe('revealed_lines', () => {
  it.each([
    [null, ['hello', 'world']],
    [0, ['', '']],
    [3, ['hel', '']],
    [6, ['hello', '']],
    [8, ['hello', 'wo']],
    [99, ['hello', 'world']],
  ] as const)('a budget of %s characters shows %o', (budget, expected) => {
    expect(revealed_lines(['hello', 'world'], budget)).toEqual(expected);
  });
});

describe('key_badge_width', () => {
  it.each([
    ['short labels get the minimum of 2.3 font sizes', 5, 20, 1920, 46],
    ['a label adds 1.3 font sizes of padding', 100, 20, 1920, 126],
    ['a very long label is never wider than 62 % of the frame', 5000, 40, 1920, 1190.4],
  ] as const)('%s', (_name, label, font, frame, expected) => {
    expect(key_badge_width(label, font, frame)).toBeCloseTo(expected, 6);
  });
});

describe('FramePacer', () => {
  it('takes one frame per interval at 25 fps and refuses early ones', () => {
    const pacer = new FramePacer(25);
    const taken = [0, 10, 29, 31, 40, 70, 80, 121].map((now) => pacer.offer(now, false));
    // Due at 40, 80, 120: a frame 10 ms early is refused, one within a quarter interval is taken.
    expect(taken).toEqual([true, false, false, true, false, true, false, true]);
  });

  it('restarts the schedule after a stall, a clock that went back, or a forced frame', () => {
    const stalled = new FramePacer(10);
    stalled.offer(0, false);
    expect(stalled.offer(500, false)).toBe(true);
    expect(stalled.offer(560, false)).toBe(false);
    expect(stalled.offer(600, false)).toBe(true);
    const back = new FramePacer(10);
    back.offer(1000, false);
    expect(back.offer(500, false)).toBe(false);
    expect(back.offer(1100, false)).toBe(true);
    const forced = new FramePacer(10);
    forced.offer(0, false);
    expect(forced.offer(10, true)).toBe(true);
    expect(forced.offer(90, false)).toBe(true);
    expect(forced.offer(100, false)).toBe(false);
  });
});

describe('camera_view_label', () => {
  it.each([
    ['camera', 'Fullscreen camera'],
    ['split', 'Split screen'],
    ['screen', 'Screen only'],
    ['cutout', 'Camera cutout'],
    ['both', 'Camera overlay'],
    [undefined, 'Camera overlay'],
  ])('names %s "%s"', (view, label) => {
    expect(camera_view_label(view)).toBe(label);
  });
});
