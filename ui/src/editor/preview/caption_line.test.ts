import { describe, expect, it } from 'vitest';
import { caption_line_at, caption_line_style } from './caption_line';

const cues = [
  { id: 'a', text: 'Hello there', startMs: 1000, endMs: 2000, words: [{ text: 'Hello', startMs: 1000, endMs: 1500 }, { text: 'there', startMs: 1500, endMs: 2000 }] },
  { id: 'b', text: 'Next line', startMs: 2000, endMs: 3000, words: [{ text: 'Next', startMs: 2000, endMs: 2500 }, { text: 'line', startMs: 2500, endMs: 3000 }] },
];

describe('the preview caption line', () => {
  it.each([
    ['before any cue', 'minimal', 500, null],
    ['inside a cue', 'minimal', 1600, { key: 'a', words: ['Hello there'], current: -1 }],
    ['at the next cue', 'minimal', 2000, { key: 'b', words: ['Next line'], current: -1 }],
    ['a karaoke cue at its second word', 'karaoke', 1600, { key: 'a:1', words: ['Hello', 'there'], current: 1 }],
    ['past the last cue', 'karaoke', 3000, null],
  ] as const)('shows %s', (_name, preset, t, expected) => {
    expect(caption_line_at(cues, { preset }, t)).toEqual(expected);
  });

  it.each([
    ['at the bottom of a shaped frame', { position: 'bottom', fontScale: 1 }, true, { left: '50%', bottom: '12%', transform: 'translateX(-50%)', 'font-size': '26.25px' }],
    ['at the top, a scale past the limit', { position: 'top', fontScale: 3 }, true, { left: '50%', top: '10%', transform: 'translateX(-50%)', 'font-size': '52.50px' }],
    ['in the middle of the recording as it is', { position: 'middle', fontScale: 1.5 }, false, { left: '50%', top: '50%', transform: 'translate(-50%, -50%)', 'font-size': '27.60px' }],
  ] as const)('sits %s', (_name, look, aspectSet, expected) => {
    expect(caption_line_style(look, aspectSet, 800)).toEqual(expected);
  });

  it.each([
    [300, '14.00px'],
    [1000, '23.00px'],
    [3000, '42.00px'],
  ])('keeps an unshaped line between 14 and 42 px on a %i px player', (width, size) => {
    expect(caption_line_style({ position: 'bottom', fontScale: 1 }, false, width)['font-size']).toBe(size);
  });
});
