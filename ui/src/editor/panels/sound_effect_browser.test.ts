import { describe, expect, it } from 'vitest';
import { matching_effects } from './sound_effect_browser';

describe('searching the sound effects', () => {
  it.each([
    ['BELL', 'all', ['notification', 'sparkle', 'cash-ding']],
    ['bell', 'fun', ['sparkle', 'cash-ding']],
    ['mouse', 'all', ['click', 'soft-click']],
    ['no such sound', 'all', []],
  ] as const)('%s in %s', (search, category, ids) => {
    expect(matching_effects(search, category).map((effect) => effect.id)).toEqual(ids);
  });
});
