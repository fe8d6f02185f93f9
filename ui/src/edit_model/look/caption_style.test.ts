import { describe, expect, it } from 'vitest';
import { normalize_caption_style } from './caption_style';

const DEFAULTS = {
  preset: 'minimal',
  position: 'bottom',
  textColor: '#ffffff',
  highlightColor: '#facc15',
  backgroundColor: '#0f172acc',
  fontScale: 1,
  burnIn: false,
};

describe('caption styles', () => {
  it.each([
    ['anything but an object', 'karaoke', DEFAULTS],
    ['the defaults for bad members', { preset: 'wobble', position: 'left', textColor: '#fff', fontScale: 'big', burnIn: 'yes' }, DEFAULTS],
    ['colours trimmed and lower-cased', { textColor: ' #ABCDEF ', backgroundColor: 'TRANSPARENT' }, { ...DEFAULTS, textColor: '#abcdef', backgroundColor: 'transparent' }],
    ['numbers held to their ranges', { fontScale: 9, lines: 7.4, wordsPerLine: 0, weight: 640 }, { ...DEFAULTS, fontScale: 2, lines: 3, wordsPerLine: 1, weight: 600 }],
    ['an outline only with a colour and a width above 0', { outlineColor: '#000000', outlineWidth: 0 }, DEFAULTS],
    ['no outline in a transparent colour', { outlineColor: 'transparent', outlineWidth: 4 }, DEFAULTS],
    ['an outline width in tenths', { outlineColor: '#0F172A', outlineWidth: 3.14 }, { ...DEFAULTS, outlineColor: '#0f172a', outlineWidth: 3.1 }],
    ['flags only in their one stored value', { animated: false, shadow: false, safeArea: true, burnIn: true }, { ...DEFAULTS, burnIn: true }],
    ['flags kept when set', { animated: true, shadow: true, safeArea: false, font: 'serif' }, { ...DEFAULTS, animated: true, font: 'serif', shadow: true, safeArea: false }],
  ])('reads %s', (_case, input, expected) => {
    const style = normalize_caption_style(input);
    expect(style).toEqual(expected);
    expect(normalize_caption_style(style)).toEqual(style);
  });
});
