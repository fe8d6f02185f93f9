// Changes to the transitions that play at cuts: one type for every cut, or a cut's own setting.
import type { CutTransition, Transitions, TransitionType, WorkingEditState } from '../state/edit_state_types';

export const DEFAULT_TRANSITION_MS = 400;

type TransitionState = Pick<WorkingEditState, 'transitions'>;

function without_transitions<T extends TransitionState>(state: T): T {
  const { transitions: _old, ...rest } = state;
  return rest as T;
}

/**
 * One type at every cut, keeping the cuts' own settings and, unless a duration is given, the
 * duration; "none" removes the transitions.
 */
export function transitions_at_every_cut<T extends TransitionState>(state: T, type: TransitionType | 'none', durationMs?: number): T {
  if (type === 'none') return without_transitions(state);
  const current = state.transitions;
  const transitions: Transitions = {
    ...current,
    type,
    durationMs: durationMs ?? current?.durationMs ?? DEFAULT_TRANSITION_MS,
  };
  return { ...state, transitions };
}

/**
 * A cut's own transition ("default" removes it, so the cut plays the common one). Without
 * transitions yet, the common one starts as the chosen type, or a fade for "none" and "default".
 */
export function transition_at_cut<T extends TransitionState>(state: T, cutId: string, type: TransitionType | 'none' | 'default', durationMs?: number): T {
  const current: Transitions = state.transitions ?? {
    type: type === 'none' || type === 'default' ? 'fade' : type,
    durationMs: durationMs ?? DEFAULT_TRANSITION_MS,
  };
  const others = (current.cuts ?? []).filter((entry) => entry.cutId !== cutId);
  const own: CutTransition[] =
    type === 'default' ? [] : [type === 'none' || durationMs === undefined ? { cutId, type } : { cutId, type, durationMs }];
  const cuts = [...others, ...own];
  const { cuts: _old, ...common } = current;
  return { ...state, transitions: cuts.length > 0 ? { ...common, cuts } : common };
}
