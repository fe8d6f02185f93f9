import type { AnimationPhase, ItemAnimation } from '../state/edit_state_types';
import { code_point_count } from '../state/edit_values';

/** How an overlay looks at one moment of its in or out animation. */
export interface AnimationState {
  readonly opacity: number;
  /** Offsets as fractions of the frame. */
  readonly dx: number;
  readonly dy: number;
  readonly scale: number;
  /** How many characters show; null for all. */
  readonly chars: number | null;
}

export const NEUTRAL_ANIMATION: AnimationState = { opacity: 1, dx: 0, dy: 0, scale: 1, chars: null };

interface AnimatedItem {
  readonly startMs: number;
  readonly endMs: number;
  readonly text?: string;
  readonly animation?: ItemAnimation;
}

const SLIDE_DISTANCE = 0.08;

function phase_lengths(item: AnimatedItem): { inMs: number; outMs: number } {
  const length = item.endMs - item.startMs;
  const enter = item.animation?.in;
  const leave = item.animation?.out;
  const limit = enter !== undefined && leave !== undefined ? length / 2 : length;
  return { inMs: enter ? Math.min(enter.durationMs, limit) : 0, outMs: leave ? Math.min(leave.durationMs, limit) : 0 };
}

function apply_phase(state: AnimationState, phase: AnimationPhase, progress: number, entering: boolean, characters: number): AnimationState {
  const u = progress < 0 ? 0 : progress > 1 ? 1 : progress;
  const a = 1 - (1 - u) ** 3;
  switch (phase.type) {
    case 'fade':
      return { ...state, opacity: state.opacity * a };
    case 'typewriter': {
      const shown = Math.max(0, entering ? Math.floor(characters * u) : Math.ceil(characters * u));
      return { ...state, chars: Math.min(state.chars ?? characters, shown) };
    }
    case 'pop': {
      const b = entering ? 1 + 2.70158 * (u - 1) ** 3 + 1.70158 * (u - 1) ** 2 : a;
      return { ...state, opacity: state.opacity * Math.min(1, 1.6 * u), scale: state.scale * (0.5 + 0.5 * b) };
    }
    case 'slide': {
      const offset = SLIDE_DISTANCE * (1 - a) * (entering ? -1 : 1);
      const direction = phase.direction ?? 'up';
      return {
        ...state,
        opacity: state.opacity * a,
        dx: state.dx + (direction === 'left' ? -offset : direction === 'right' ? offset : 0),
        dy: state.dy + (direction === 'up' ? -offset : direction === 'down' ? offset : 0),
      };
    }
  }
}

/** The look of a text (or any animated item) at source time t. */
export function text_animation_state(item: AnimatedItem, t: number): AnimationState {
  const enter = item.animation?.in;
  const leave = item.animation?.out;
  if ((enter === undefined && leave === undefined) || t < item.startMs || t >= item.endMs) return NEUTRAL_ANIMATION;
  const { inMs, outMs } = phase_lengths(item);
  const characters = code_point_count(item.text ?? '');
  let state = NEUTRAL_ANIMATION;
  const elapsed = t - item.startMs;
  if (enter !== undefined && elapsed < inMs) state = apply_phase(state, enter, elapsed / inMs, true, characters);
  const remaining = item.endMs - t;
  if (leave !== undefined && remaining < outMs) state = apply_phase(state, leave, remaining / outMs, false, characters);
  return state;
}

/** Whether the item is inside its in or out phase at t. */
export function is_animating(item: AnimatedItem, t: number): boolean {
  if (t < item.startMs || t >= item.endMs) return false;
  const { inMs, outMs } = phase_lengths(item);
  return t - item.startMs < inMs || item.endMs - t < outMs;
}

/** The look of a media overlay at t: the text rules with no text. */
export function media_animation_state(item: Omit<AnimatedItem, 'text'>, t: number): AnimationState {
  return text_animation_state({ ...item, text: '' }, t);
}

/** Whether an overlay must be drawn again at t: a playing GIF or video, or a running animation. */
export function needs_redraw(item: AnimatedItem & { readonly kind?: string }, t: number): boolean {
  if ((item.kind === 'gif' || item.kind === 'video') && t >= item.startMs && t < item.endMs) return true;
  return is_animating(item, t);
}
