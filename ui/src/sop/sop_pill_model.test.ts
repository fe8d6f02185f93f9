import { describe, expect, it } from 'vitest';
import { captured_event } from '../common/guide/capture_event';
import { parseSopCaptureState, type SopCaptureEvent, type SopCaptureState } from './sop_capture_state';
import {
  captureDetail,
  captureProgress,
  captureHeadline,
  discardLabel,
  INITIAL_PILL,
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
  const target = label === null ? null : { label, role: 'button', rect: null, app: null, windowTitle: null, url: null };
  return captured_event(0, type, { target, ...extra });
}

// Events as the core records them while someone signs in and saves.
const RECORDED = [
  { tMs: 0, type: 'click', target: { label: 'Email', role: 'textbox', rect: { x: 10, y: 10, width: 200, height: 24 } }, point: { x: 20, y: 20 }, at: 1 },
  { tMs: 900, type: 'type', target: { label: 'Email', role: 'textbox', rect: { x: 10, y: 10, width: 200, height: 24 } }, value: 'ada@example.com', at: 2 },
  { tMs: 1400, type: 'key', target: null, value: 'Return', at: 3 },
  { tMs: 5000, type: 'click', target: { label: 'Save', role: 'button' }, point: { x: 300, y: 40 }, at: 4 },
  { tMs: 5200, type: 'click', target: { label: 'Save', role: 'button' }, point: { x: 302, y: 41 }, at: 5 },
  { tMs: 8000, type: 'scroll', target: null, direction: 'down', at: 6 },
  { tMs: 8500, type: 'hover', target: { label: 'Help', role: 'link' }, at: 7 },
  { tMs: 9000, type: 'click', target: { label: '  btn-3fa9c0d2x7k1q-zz ', role: 'button' }, point: { x: 500, y: 40 }, at: 8 },
  { tMs: 'late', type: 'click', at: 9 },
];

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
    expect(captureDetail(view({ events: [event('click', 'Open'), event('click', 'Save', { tMs: 5000 })] })).text).toBe('Click **Save**');
    expect(captureDetail(view({ phase: 'paused' })).text).toBe('Clicks are not captured while paused');
    expect(captureDetail(view({})).text).toBe('Click through the task. Each click is a step.');
  });

  it('counts the steps the guide will have, not the events, and names the newest as the guide will', () => {
    const state = parseSopCaptureState({ ...STATE, stepCount: 8, events: RECORDED });
    expect(state?.events).toHaveLength(8);
    const progress = captureProgress(state as SopCaptureState);
    expect(progress).toEqual({ count: 3, last: 'Click this button' });
    const first = parseSopCaptureState({ ...STATE, events: RECORDED.slice(0, 3) }) as SopCaptureState;
    expect(captureProgress(first)).toEqual({
      count: 1,
      last: 'Type your email address in the **Email** field and press **Return**',
    });
    expect(captureProgress(STATE)).toEqual({ count: 0, last: null });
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
