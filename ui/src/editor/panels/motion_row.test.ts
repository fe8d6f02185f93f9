import { describe, expect, it } from 'vitest';
import { MOTIONS } from '../../edit_model/overlays/motions';
import { motion_of } from './motion_row';

describe('the motion a text plays', () => {
  it.each([
    ['no animation', undefined, 'none'],
    ['the pop-and-fade pair', MOTIONS['pop-fade'].animation, 'pop-fade'],
    ['a slide across', MOTIONS['slide-left'].animation, 'slide-left'],
    ['a fade of its own length', { in: { type: 'fade', durationMs: 1200 } }, null],
  ] as const)('%s is %s', (_, animation, expected) => {
    expect(motion_of(animation)).toBe(expected);
  });
});
