import { build_guide_steps } from '../common/guide/build_guide_steps';
import { with_clean_labels } from '../common/guide/clean_ui_label';
import type { SopCaptureState } from './sop_capture_state';

/** The action whose command is in flight. */
export type PillBusy = 'discard' | 'start' | 'pause' | 'undo' | 'done' | null;

export interface PillViewState {
  readonly state: SopCaptureState | null;
  readonly busy: PillBusy;
  readonly confirmingDiscard: boolean;
  readonly localError: string | null;
  readonly starting: boolean;
}

export const INITIAL_PILL: PillViewState = {
  state: null,
  busy: null,
  confirmingDiscard: false,
  localError: null,
  starting: false,
};

export type PillAction =
  | { readonly type: 'state'; readonly state: SopCaptureState }
  | { readonly type: 'permissions'; readonly accessibility: boolean; readonly inputMonitoring: boolean }
  | { readonly type: 'begin'; readonly busy: Exclude<PillBusy, null> }
  | { readonly type: 'failed'; readonly message: string }
  | { readonly type: 'end' }
  | { readonly type: 'confirm-discard'; readonly confirming: boolean }
  | { readonly type: 'auto-start'; readonly starting: boolean };

export function pillReducer(view: PillViewState, action: PillAction): PillViewState {
  switch (action.type) {
    case 'state':
      return { ...view, state: action.state };
    case 'permissions':
      return view.state === null
        ? view
        : { ...view, state: { ...view.state, accessibility: action.accessibility, inputMonitoring: action.inputMonitoring } };
    case 'begin':
      return { ...view, busy: action.busy, localError: null };
    case 'failed':
      return { ...view, localError: action.message };
    case 'end':
      return { ...view, busy: null };
    case 'confirm-discard':
      return { ...view, confirmingDiscard: action.confirming };
    case 'auto-start':
      return { ...view, starting: action.starting };
  }
}

export type PillForm = 'permission' | 'failed-start' | 'capture';

/** The error the pill shows: the last failed action's, else the core's. */
export function shownError(view: PillViewState): string | null {
  return view.localError ?? view.state?.error ?? null;
}

export function pillForm(view: PillViewState): PillForm {
  const phase = view.state?.phase;
  if (phase === 'permission') return 'permission';
  if (phase === 'idle' && shownError(view) !== null) return 'failed-start';
  return 'capture';
}

export function isSaving(view: PillViewState): boolean {
  return view.state?.phase === 'finishing' || view.busy === 'done';
}

export function stepBadge(count: number): string {
  return count === 1 ? '1 step' : `${count} steps`;
}

export function discardLabel(count: number): string {
  return count === 1 ? 'Discard 1 step' : `Discard ${count} steps`;
}

export function captureHeadline(view: PillViewState): string {
  if (isSaving(view)) return 'Saving SOP…';
  if (view.state?.phase === 'paused') return 'Paused';
  return 'Capturing SOP';
}

/** The step count of the badge and the newest step's sentence. */
export function captureProgress(state: SopCaptureState): { readonly count: number; readonly last: string | null } {
  // The same steps the review will build, so the pill never promises a step the guide merges away.
  const steps = build_guide_steps(with_clean_labels(state.events));
  return { count: steps.length, last: steps.at(-1)?.text ?? null };
}

/** The capture bar's second line: the error, the newest step, the paused hint or the invitation. */
export function captureDetail(view: PillViewState): { readonly kind: 'error' | 'step' | 'hint'; readonly text: string } {
  const error = shownError(view);
  if (error !== null) return { kind: 'error', text: error };
  const last = view.state === null ? null : captureProgress(view.state).last;
  if (last !== null) return { kind: 'step', text: last };
  if (view.state?.phase === 'paused') return { kind: 'hint', text: 'Clicks are not captured while paused' };
  return { kind: 'hint', text: 'Click through the task. Each click is a step.' };
}
