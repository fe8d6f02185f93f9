import { describe, expect, it } from 'vitest';
import { parseSopCaptureState, type SopCaptureEvent, type SopCaptureState } from './sop_capture_state';
import {
  captureDetail,
  captureHeadline,
  discardLabel,
  eventSentence,
  INITIAL_PILL,
  parseBoldMarkup,
  pillForm,
  pillReducer,
  stepBadge,
  type PillViewState,
} from './sop_pill_model';

const STATE: SopCaptureState = {
  phase: 'capturing',
  stepCount: 0,
  events: [],
  accessibility: true,
  typing: true,
  inputMonitoring: true,
  error: null,
};

function view(overrides: Partial<SopCaptureState>, local: Partial<PillViewState> = {}): PillViewState {
  return { ...INITIAL_PILL, state: { ...STATE, ...overrides }, ...local };
}

function event(type: string, label: string | null, extra: Partial<SopCaptureEvent> = {}): SopCaptureEvent {
  return { type, target: label === null ? null : { label, role: 'button' }, value: null, secure: false, container: null, ...extra };
}

describe('sop pill model', () => {
  it.each([
    ['permission', null, null, 'permission'],
    ['idle', 'Stop the recording before capturing a SOP', null, 'failed-start'],
    ['idle', null, 'Could not start', 'failed-start'],
    ['idle', null, null, 'capture'],
    ['capturing', 'boom', null, 'capture'],
    ['finishing', null, null, 'capture'],
  ] as const)('phase %s with error %s / local %s shows the %s form', (phase, error, local, form) => {
    expect(pillForm(view({ phase, error }, { localError: local }))).toBe(form);
  });

  it('counts steps in the singular only for one', () => {
    expect([0, 1, 2].map(stepBadge)).toEqual(['0 steps', '1 step', '2 steps']);
    expect(discardLabel(1)).toBe('Discard 1 step');
    expect(discardLabel(3)).toBe('Discard 3 steps');
  });

  it('heads the bar by what is going on', () => {
    expect(captureHeadline(view({ phase: 'capturing' }))).toBe('Capturing SOP');
    expect(captureHeadline(view({ phase: 'paused' }))).toBe('Paused');
    expect(captureHeadline(view({ phase: 'finishing' }))).toBe('Saving SOP…');
    expect(captureHeadline(view({ phase: 'capturing' }, { busy: 'done' }))).toBe('Saving SOP…');
  });

  it('shows the error first, then the newest step, then a hint', () => {
    expect(captureDetail(view({ error: 'No SOP is being captured', events: [event('click', 'Save')] }))).toEqual({
      kind: 'error',
      text: 'No SOP is being captured',
    });
    expect(captureDetail(view({ events: [event('click', 'Open'), event('click', 'Save')] })).text).toBe('Click **Save**');
    expect(captureDetail(view({ phase: 'paused' })).text).toBe('Clicks are not captured while paused');
    expect(captureDetail(view({})).text).toBe('Click through the task. Each click is a step.');
  });

  it.each([
    [event('click', null), 'Click here'],
    [event('double_click', 'File'), 'Double-click **File**'],
    [event('type', 'Name', { value: 'Ada' }), 'Type "Ada" in **Name**'],
    [event('type', 'Password', { value: 'secret', secure: true }), 'Type in **Password**'],
    [event('key', null, { value: 'Return' }), 'Press **Return**'],
    [event('select', 'Copy', { value: 'Copy', container: 'Edit' }), 'Select **Copy** from **Edit**'],
    [event('check', '2*2'), 'Check **2\\*2**'],
  ])('says %o as %s', (captured, sentence) => {
    expect(eventSentence(captured)).toBe(sentence);
  });

  it('reads bold markup with escaped stars', () => {
    expect(parseBoldMarkup('Check **2\\*2** now')).toEqual([
      { text: 'Check ', bold: false },
      { text: '2*2', bold: true },
      { text: ' now', bold: false },
    ]);
  });

  it('keeps the shown state in step with replies and permission polls', () => {
    const started = pillReducer(pillReducer(INITIAL_PILL, { type: 'state', state: STATE }), { type: 'begin', busy: 'pause' });
    expect(started.busy).toBe('pause');
    const failed = pillReducer(started, { type: 'failed', message: 'No SOP is being captured' });
    expect(pillReducer(failed, { type: 'begin', busy: 'undo' }).localError).toBeNull();
    expect(pillReducer(INITIAL_PILL, { type: 'permissions', accessibility: true, inputMonitoring: false })).toBe(INITIAL_PILL);
    expect(
      pillReducer(started, { type: 'permissions', accessibility: false, inputMonitoring: false }).state?.inputMonitoring,
    ).toBe(false);
  });

  it('reads the core state and refuses other values', () => {
    expect(parseSopCaptureState({ ...STATE, events: [{ type: 'click', target: null, tMs: 1, at: 2 }] })?.events).toHaveLength(1);
    expect(parseSopCaptureState({ ...STATE, phase: 'recording' })).toBeNull();
    expect(parseSopCaptureState('idle')).toBeNull();
  });
});
