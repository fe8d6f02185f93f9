import { useCallback, useReducer, useRef } from 'react';
import { error_text } from '../../common/error_text';
import { useListen } from '../../common/use_listen';
import { useWindowServices } from '../../desktop/window_context';
import {
  INITIAL_VIEW,
  read_scroll_progress,
  scroll_capture_reducer,
  scrolling_capture_name,
  type ScrollCaptureView,
} from './scroll_capture_model';

export interface ScrollCaptureControls {
  readonly view: ScrollCaptureView;
  readonly toggleAuto: () => void;
  readonly finish: () => void;
  readonly cancel: () => void;
  readonly openSettings: () => void;
}

/**
 * The control window's state, following "scroll-capture-progress", and its four actions. The
 * core closes the window after a finish or a cancel.
 */
export function useScrollCapture(now: () => Date = () => new Date()): ScrollCaptureControls {
  const { desktop_api, listeners } = useWindowServices();
  const [view, dispatch] = useReducer(scroll_capture_reducer, INITIAL_VIEW);
  const current = useRef(view);
  current.current = view;

  useListen(listeners.on_scroll_capture_progress, (payload) => {
    const progress = read_scroll_progress(payload);
    if (progress !== null) dispatch({ type: 'progress', progress });
  });

  const toggleAuto = useCallback(() => {
    const wanted = !current.current.progress.auto;
    desktop_api.setScrollAuto(wanted).then(
      (granted) => dispatch(granted === true ? { type: 'auto-set', auto: wanted } : { type: 'auto-refused' }),
      (error: unknown) => dispatch({ type: 'failed', message: error_text(error) }),
    );
  }, [desktop_api]);

  const finish = useCallback(() => {
    dispatch({ type: 'finishing' });
    desktop_api
      .finishScrollCapture(scrolling_capture_name(now()))
      .catch((error: unknown) => dispatch({ type: 'finish-failed', message: error_text(error) }));
  }, [desktop_api, now]);

  // Nothing is left to do when cancelling fails: the window goes with the capture either way.
  const cancel = useCallback(() => void desktop_api.cancelScrollCapture().catch(() => undefined), [desktop_api]);
  const openSettings = useCallback(
    () => void desktop_api.openPrivacySettings('accessibility').catch(() => undefined),
    [desktop_api],
  );

  return { view, toggleAuto, finish, cancel, openSettings };
}
