import { useCallback, useEffect, useReducer } from 'react';
import { error_text } from '../common/error_text';
import { useListen } from '../common/use_listen';
import { useWindowServices } from '../desktop/window_context';
import { parseSopCaptureState } from './sop_capture_state';
import { INITIAL_PILL, type PillBusy, pillReducer, type PillViewState } from './sop_pill_model';

const PERMISSION_POLL_MS = 1000;

export interface SopPillActions {
  readonly openSettings: () => void;
  readonly startWithoutAccessibility: () => void;
  readonly retry: () => void;
  readonly togglePause: () => void;
  readonly deleteLastStep: () => void;
  readonly discard: () => void;
  readonly askDiscard: (confirming: boolean) => void;
  readonly finish: () => void;
}

/** The pill's state from the core and what its buttons do. */
export function useSopPill(): { readonly view: PillViewState; readonly actions: SopPillActions } {
  const { desktop_api: api, listeners } = useWindowServices();
  const [view, dispatch] = useReducer(pillReducer, INITIAL_PILL);

  const take = useCallback((reply: unknown) => {
    const state = parseSopCaptureState(reply);
    if (state !== null) dispatch({ type: 'state', state });
  }, []);

  useEffect(() => {
    let live = true;
    // A first answer that fails leaves the page blank until an event arrives.
    api.sopCaptureState().then((reply) => live && take(reply), () => undefined);
    return () => {
      live = false;
    };
  }, [api, take]);
  useListen(listeners.on_sop_capture_state, take);

  const phase = view.state?.phase;
  const starting = view.starting;
  useEffect(() => {
    if (phase !== 'permission') return undefined;
    const timer = window.setInterval(() => {
      api.sopCaptureState().then((reply) => {
        const state = parseSopCaptureState(reply);
        if (state === null) return;
        if (state.accessibility && !starting) {
          dispatch({ type: 'auto-start', starting: true });
          api
            .startSopCapture(false)
            .then(take, (error: unknown) => dispatch({ type: 'failed', message: error_text(error) }))
            .finally(() => dispatch({ type: 'auto-start', starting: false }));
        } else {
          dispatch({ type: 'permissions', accessibility: state.accessibility, inputMonitoring: state.inputMonitoring });
        }
      }, () => undefined);
    }, PERMISSION_POLL_MS);
    return () => window.clearInterval(timer);
  }, [api, phase, starting, take]);

  const run = useCallback(
    (busy: Exclude<PillBusy, null>, command: () => Promise<unknown>, takesState: boolean) => {
      dispatch({ type: 'begin', busy });
      command()
        .then((reply) => takesState && take(reply), (error: unknown) => dispatch({ type: 'failed', message: error_text(error) }))
        .finally(() => dispatch({ type: 'end' }));
    },
    [take],
  );

  const paused = view.state?.phase === 'paused';
  const actions: SopPillActions = {
    openSettings: () => void api.requestSopAccessibility().catch((error: unknown) => dispatch({ type: 'failed', message: error_text(error) })),
    // The notice's link: its failures are not shown.
    startWithoutAccessibility: () => run('start', () => api.startSopCapture(true), true),
    retry: () => run('start', () => api.startSopCapture(false), true),
    togglePause: () => run('pause', () => api.pauseSopCapture(!paused), true),
    deleteLastStep: () => run('undo', () => api.deleteLastSopStep(), true),
    discard: () => run('discard', () => api.discardSopCapture(), false),
    askDiscard: (confirming) => dispatch({ type: 'confirm-discard', confirming }),
    finish: () => run('done', () => api.finishSopCapture(), false),
  };
  return { view, actions };
}
