import type { SopCaptureEvent, SopCaptureState } from './sop_capture_state';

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

function bold(text: string): string {
  return `**${text.replace(/\*/g, '\\*')}**`;
}

function cleanLabel(label: string | null | undefined): string | null {
  const cleaned = (label ?? '').replace(/\s+/g, ' ').trim();
  return /[\p{L}\p{N}]/u.test(cleaned) ? cleaned : null;
}

/** A short sentence for one captured event, with the element's name in bold markup. */
export function eventSentence(event: SopCaptureEvent): string {
  const label = cleanLabel(event.target?.label);
  const named = label === null ? 'here' : bold(label);
  switch (event.type) {
    case 'double_click':
      return `Double-click ${named}`;
    case 'right_click':
      return `Right-click ${named}`;
    case 'type':
      if (event.value !== null && !event.secure) return `Type "${event.value}"${label === null ? '' : ` in ${bold(label)}`}`;
      return label === null ? 'Type the text' : `Type in ${bold(label)}`;
    case 'key':
      return event.value === null ? 'Press the key' : `Press ${bold(event.value)}`;
    case 'select':
      if (event.value === null) return 'Select an option';
      return event.container === null
        ? `Select ${bold(event.value)}`
        : `Select ${bold(event.value)} from ${bold(event.container)}`;
    case 'check':
      return label === null ? 'Check the box' : `Check ${bold(label)}`;
    case 'uncheck':
      return label === null ? 'Uncheck the box' : `Uncheck ${bold(label)}`;
    case 'drag':
      return label === null ? 'Drag here' : `Drag ${bold(label)}`;
    default:
      return label === null ? 'Click here' : `Click ${bold(label)}`;
  }
}

/** The step count of the badge and the newest step's sentence. */
export function captureProgress(state: SopCaptureState): { readonly count: number; readonly last: string | null } {
  const newest = state.events.at(-1);
  return { count: state.stepCount, last: newest === undefined ? null : eventSentence(newest) };
}

export interface MarkupRun {
  readonly text: string;
  readonly bold: boolean;
}

/** Splits `**bold**` markup (with `\*` for a literal star) into runs. */
export function parseBoldMarkup(text: string): MarkupRun[] {
  const runs: MarkupRun[] = [];
  let current = '';
  let isBold = false;
  for (let i = 0; i < text.length; i += 1) {
    const c = text[i];
    if (c === '\\' && text[i + 1] === '*') {
      current += '*';
      i += 1;
    } else if (c === '*' && text[i + 1] === '*') {
      if (current !== '') runs.push({ text: current, bold: isBold });
      current = '';
      isBold = !isBold;
      i += 1;
    } else {
      current += c;
    }
  }
  if (current !== '') runs.push({ text: current, bold: isBold });
  return runs;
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
