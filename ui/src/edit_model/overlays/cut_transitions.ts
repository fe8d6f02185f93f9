import type { Cut, TimeRange, Transitions, TransitionType } from '../state/edit_state_types';

export interface ActiveTransition {
  readonly type: TransitionType;
  readonly cutId: string;
  /** 0 to 1: how far into the transition the frame is. */
  readonly amount: number;
  /** "out" before the cut, "in" after it. */
  readonly side: 'out' | 'in';
}

export interface TransitionEffect {
  /** How far the frame darkens towards black. */
  readonly black: number;
  readonly scale: number;
  /** Horizontal shift as a fraction of the frame. */
  readonly shift: number;
  readonly smear: number;
}

const smoothstep = (u: number) => u * u * (3 - 2 * u);

/** The transition playing at source time t around the edit's cuts, or null. */
export function cut_transition(
  transitions: Transitions | null | undefined,
  cuts: readonly Cut[],
  trim: TimeRange | null | undefined,
  t: number,
): ActiveTransition | null {
  if (transitions === null || transitions === undefined) return null;
  const overrides = new Map((transitions.cuts ?? []).map((entry) => [entry.cutId, entry]));
  let strongest: ActiveTransition | null = null;
  for (const cut of cuts) {
    if (trim !== null && trim !== undefined && (cut.startMs <= trim.startMs || cut.endMs >= trim.endMs)) continue;
    const override = overrides.get(cut.id);
    const type = override?.type ?? transitions.type;
    if (type === 'none') continue;
    const half = (override?.durationMs ?? transitions.durationMs) / 2;
    let amount = 0;
    let side: 'out' | 'in' = 'out';
    if (t >= cut.startMs - half && t <= cut.startMs) {
      amount = smoothstep(1 - (cut.startMs - t) / half);
    } else if (t >= cut.endMs && t <= cut.endMs + half) {
      amount = smoothstep(1 - (t - cut.endMs) / half);
      side = 'in';
    }
    if (amount > 0.0005 && (strongest === null || amount > strongest.amount)) strongest = { type, cutId: cut.id, amount, side };
  }
  return strongest;
}

export const NO_TRANSITION_EFFECT: TransitionEffect = { black: 0, scale: 1, shift: 0, smear: 0 };

/** What a transition does to the frame. */
export function transition_effect(transition: ActiveTransition | null): TransitionEffect {
  if (transition === null) return NO_TRANSITION_EFFECT;
  const { amount } = transition;
  switch (transition.type) {
    case 'fade':
      return { ...NO_TRANSITION_EFFECT, black: amount };
    case 'zoom':
      return { ...NO_TRANSITION_EFFECT, scale: 1 + 0.35 * amount * amount };
    case 'whip':
      return { ...NO_TRANSITION_EFFECT, shift: (transition.side === 'out' ? -1 : 1) * 0.28 * amount * amount, smear: amount };
  }
}
