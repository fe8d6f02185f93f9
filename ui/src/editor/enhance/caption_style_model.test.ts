import { describe, expect, it } from 'vitest';
import { normalize_caption_style } from '../../edit_model/look/caption_style';
import { with_band, with_outline_colour, with_word_by_word } from './caption_style_model';

const style = (raw: Record<string, unknown>) => normalize_caption_style(raw);

describe('the caption style controls', () => {
  it.each([
    ['karaoke keeps its look with the sweep colour', { preset: 'karaoke', position: 'top' }, { preset: 'karaoke', highlightColor: '#22d3ee', position: 'top' }],
    ['a plain lower third becomes the highlight look', { preset: 'lower_third' }, { preset: 'highlight', highlightColor: '#facc15' }],
  ])('word by word: %s', (_, before, expected) => {
    expect(with_word_by_word(style(before), true)).toMatchObject({
      ...expected,
      animated: true,
      burnIn: true,
      lines: 2,
      wordsPerLine: 3,
      font: 'sans',
      weight: 800,
      outlineColor: '#0f172a',
      outlineWidth: 3,
      shadow: true,
      backgroundColor: 'transparent',
    });
  });

  it('goes back to plain captions in a plain animation, keeping the rest', () => {
    const animated = with_word_by_word(style({ preset: 'bounce', position: 'middle' }), true);
    const plain = with_word_by_word(animated, false);
    expect(plain.animated).toBeUndefined();
    expect(plain).toMatchObject({ preset: 'minimal', position: 'middle', burnIn: true });
    expect(with_word_by_word(style({ preset: 'pop', animated: true }), false).preset).toBe('pop');
  });

  it('gives a new outline the usual width, keeps a chosen one, and switches the band', () => {
    expect(with_outline_colour(style({}), '#ff0000')).toMatchObject({ outlineColor: '#ff0000', outlineWidth: 3 });
    expect(with_outline_colour(style({ outlineColor: '#000000', outlineWidth: 6 }), '#ff0000')).toMatchObject({ outlineColor: '#ff0000', outlineWidth: 6 });
    expect([with_band(style({}), false).backgroundColor, with_band(style({ backgroundColor: 'transparent' }), true).backgroundColor]).toEqual(['transparent', '#0f172acc']);
  });
});
