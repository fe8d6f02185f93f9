import { describe, expect, it } from 'vitest';
import { caption_layout } from './caption_layout';
import { caption_look } from './caption_look';
import { caption_chunks, caption_overlays } from './caption_overlays';
import { caption_frame_key } from './caption_draw';
import { pill_text_colour, word_colour, word_state } from './caption_word_state';

const words = (count: number, length = 100) => Array.from({ length: count }, (_, i) => ({ text: `w${i + 1}`, startMs: i * length, endMs: (i + 1) * length }));
const chars = (text: string) => 10 * text.length;

describe('caption_look', () => {
  it('fills in the defaults and keeps values in range', () => {
    expect(caption_look(undefined)).toEqual({
      preset: 'minimal',
      position: 'bottom',
      textColor: '#ffffff',
      highlightColor: '#facc15',
      backgroundColor: '#0f172acc',
      fontScale: 1,
      font: 'sans',
      weight: 800,
      shadow: false,
      safeArea: true,
      lines: 2,
      wordsPerLine: 4,
    });
    const look = caption_look({ preset: 'pop', textColor: '#ABCDEF', highlightColor: 'red', fontScale: 3, lines: 9, wordsPerLine: 0, outlineColor: '#000000', shadow: 'yes', safeArea: false, weight: 650 });
    expect(look).toMatchObject({ preset: 'pop', textColor: '#abcdef', highlightColor: '#facc15', fontScale: 2, lines: 3, wordsPerLine: 1, shadow: false, safeArea: false, weight: 700 });
    expect(look.outlineColor).toBeUndefined();
  });
});

describe('caption chunks', () => {
  const look = caption_look({ lines: 2, wordsPerLine: 4 });

  it('cuts ten words into chunks of 8 and 2, the first ending where the ninth word starts', () => {
    const chunks = caption_chunks({ id: 'a', text: '', startMs: 0, endMs: 1200, words: words(10) }, look);
    expect(chunks.map((chunk) => [chunk.words.length, chunk.startMs, chunk.endMs])).toEqual([
      [8, 0, 800],
      [2, 800, 1200],
    ]);
  });

  it('makes a cue without word timings one chunk of its text, and names overlays after the cue', () => {
    const overlays = caption_overlays({ cues: [{ id: 'cue', text: 'Hello world', startMs: 500, endMs: 1500 }], style: { position: 'top', fontScale: 1.5 } });
    expect(overlays).toHaveLength(1);
    expect(overlays[0]).toMatchObject({ id: 'caption-cue-1', startMs: 500, endMs: 1500, text: 'Hello world', x: 0.5, y: 0.14, fontSize: 63 });
    expect(overlays[0]!.caption.words).toEqual([{ text: 'Hello world', startMs: 500, endMs: 1500 }]);
  });

  it('drops blank words and chunks that do not last, and cuts long ids to 80 characters', () => {
    const overlays = caption_overlays({
      cues: [
        { id: 'x'.repeat(90), text: 'a b', startMs: 0, endMs: 300, words: [{ text: ' a ', startMs: 0, endMs: 100 }, { text: ' ', startMs: 100, endMs: 200 }] },
        { id: 'empty', text: '', startMs: 0, endMs: 300 },
        'not a cue',
      ],
    });
    expect(overlays.map((overlay) => [overlay.id.length, overlay.text])).toEqual([[80, 'a']]);
  });
});

describe('caption word states', () => {
  const chunk = words(3, 300);
  const state = (preset: string, index: number, time: number) => word_state(caption_look({ preset }), chunk, index, time);

  it.each([
    ['highlight', 0, 400, { highlighted: false, opacity: 1 }],
    ['highlight', 1, 400, { highlighted: true }],
    ['pop', 2, 400, { opacity: 0 }],
    ['pop', 1, 390, { opacity: 1, highlighted: true }],
    ['pop', 1, 345, { opacity: 0.5 }],
    ['karaoke', 0, 400, { sweep: 1 }],
    ['karaoke', 1, 450, { sweep: 0.5, highlighted: false }],
    ['karaoke', 2, 450, { sweep: 0 }],
    ['bounce', 1, 420, { lift: 0.22 }],
    ['boxed', 1, 420, { pill: 1 }],
    ['minimal', 2, 450, { opacity: 0 }],
    ['minimal', 1, 440, { opacity: 1, highlighted: false }],
    ['lower_third', 1, 400, { highlighted: false, opacity: 1 }],
  ] as const)('%s: word %i at %i ms', (preset, index, time, expected) => {
    const actual = state(preset, index, time);
    for (const [key, value] of Object.entries(expected)) expect(actual[key as keyof typeof actual]).toBeCloseTo(value as number, 6);
  });

  it('writes dark text on a pill of a light highlight and light text on a dark one', () => {
    expect(pill_text_colour('#ffffff')).toBe('#0f172a');
    expect(pill_text_colour('#1d4ed8')).toBe('#ffffff');
    expect(pill_text_colour('#ffffffcc')).toBe('#0f172a');
    const boxed = caption_look({ preset: 'boxed', highlightColor: '#ffffff' });
    expect(word_colour(boxed, word_state(boxed, chunk, 1, 420))).toBe('#0f172a');
    expect(word_colour(boxed, word_state(boxed, chunk, 1, 320))).toBe('#ffffff');
  });

  it('keys a frame by its current word only while no word animates', () => {
    const [overlay] = caption_overlays({ cues: [{ id: 'c', text: 'a b c', startMs: 0, endMs: 900, words: chunk }], style: { preset: 'pop' } });
    expect(caption_frame_key(overlay!, 100)).toBeNull();
    expect(caption_frame_key(overlay!, 250)).toBe('caption-c-1:0');
    const [plain] = caption_overlays({ cues: [{ id: 'c', text: 'a b c', startMs: 0, endMs: 900, words: chunk }], style: { preset: 'highlight' } });
    expect(caption_frame_key(plain!, 310)).toBe('caption-c-1:1');
  });
});

describe('caption layout', () => {
  it.each([
    ['above the bottom safe zone of a 9:16 frame', { safeArea: true }, '9:16', (y: number) => y < 1920 * 0.78],
    ['at 0.84 of the height with the safe area off', { safeArea: false }, '9:16', (y: number) => Math.abs(y - 0.84 * 1920) < 1e-6],
    ['at 0.84 of the height without a safe zone', { safeArea: true }, null, (y: number) => Math.abs(y - 0.84 * 1920) < 1e-6],
  ] as const)('sits %s', (_name, style, aspect, check) => {
    const look = caption_look({ ...style, lines: 1, wordsPerLine: 2 });
    const layout = caption_layout(look, words(2), 1080, 1920, aspect, chars);
    const centre = layout.box.y + layout.box.height / 2;
    expect(check(centre)).toBe(true);
    if (style.safeArea && aspect !== null) expect(layout.box.y + layout.box.height).toBeLessThanOrEqual(1920 * 0.78);
  });

  it('breaks lines at words-per-line and at the width, and centres each word on its line', () => {
    const look = caption_look({ lines: 3, wordsPerLine: 2, safeArea: false });
    const layout = caption_layout(look, words(5), 1280, 720, null, chars);
    expect(layout.lineCount).toBe(3);
    const [first, second] = layout.words;
    // "w1 w2": 20 + 10 + 20 wide, centred on 640.
    expect(first!.x).toBeCloseTo(625, 6);
    expect(second!.x).toBeCloseTo(655, 6);
    const narrow = caption_layout(caption_look({ lines: 1, wordsPerLine: 8, safeArea: false }), [{ text: 'x'.repeat(103), startMs: 0, endMs: 1 }, { text: 'y', startMs: 1, endMs: 2 }], 1280, 720, null, chars);
    expect(narrow.lineCount).toBe(2);
  });
});
