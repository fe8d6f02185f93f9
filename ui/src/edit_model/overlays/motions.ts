// Motions: named pairs of entrance and exit animations for text items and stickers.
import type { ItemAnimation } from '../state/edit_state_types';

export const MOTION_IDS = ['none', 'fade', 'pop', 'slide-up', 'slide-left', 'typewriter', 'pop-fade'] as const;
export type MotionId = (typeof MOTION_IDS)[number];

export interface Motion {
  readonly label: string;
  /** Undefined for "none": the item keeps no animation. */
  readonly animation: ItemAnimation | undefined;
}

export const MOTIONS: Readonly<Record<MotionId, Motion>> = {
  none: { label: 'None', animation: undefined },
  fade: { label: 'Fade', animation: { in: { type: 'fade', durationMs: 400 }, out: { type: 'fade', durationMs: 400 } } },
  pop: { label: 'Pop', animation: { in: { type: 'pop', durationMs: 350 }, out: { type: 'pop', durationMs: 250 } } },
  'slide-up': {
    label: 'Slide up',
    animation: { in: { type: 'slide', direction: 'up', durationMs: 450 }, out: { type: 'slide', direction: 'up', durationMs: 350 } },
  },
  'slide-left': {
    label: 'Slide across',
    animation: { in: { type: 'slide', direction: 'left', durationMs: 450 }, out: { type: 'slide', direction: 'left', durationMs: 350 } },
  },
  typewriter: { label: 'Typewriter', animation: { in: { type: 'typewriter', durationMs: 900 }, out: { type: 'fade', durationMs: 300 } } },
  'pop-fade': { label: 'Pop and fade', animation: { in: { type: 'pop', durationMs: 350 }, out: { type: 'fade', durationMs: 400 } } },
};

/** An item with a motion's animation in place of its own. */
export function with_motion<T extends { readonly animation?: ItemAnimation }>(item: T, motion: MotionId): T {
  const { animation: _old, ...rest } = item;
  const animation = MOTIONS[motion].animation;
  return (animation !== undefined ? { ...rest, animation } : rest) as T;
}
