import { useCallback, useEffect, useReducer } from 'react';
import { useListen } from '../../common/use_listen';
import { useWindowServices } from '../../desktop/window_context';
import { type Capture, read_stack_view, type StackView } from './stack_model';
import { INITIAL_STACK, stack_reducer } from './stack_state';

export interface CaptureStackControls {
  readonly view: StackView;
  readonly close: (id: string) => void;
  readonly pin: (id: string, pinned: boolean) => void;
  readonly patch: (id: string, patch: Partial<Capture>) => void;
  readonly setCollapsed: (collapsed: boolean) => void;
}

// The stack's own bookkeeping fails only with an unusable stack: the next view from the core
// brings its state either way.
const ignore = () => undefined;

/** The stack window's copy of the core's stack, following "capture-stack-changed". */
export function useCaptureStack(): CaptureStackControls {
  const { desktop_api, listeners } = useWindowServices();
  const [view, dispatch] = useReducer(stack_reducer, INITIAL_STACK);

  useEffect(() => {
    let live = true;
    desktop_api.captureStackView().then((reply) => {
      const read = read_stack_view(reply);
      if (live && read !== null && read.cards.length > 0) dispatch({ type: 'view', view: read });
    }, ignore);
    return () => {
      live = false;
    };
  }, [desktop_api]);

  useListen(listeners.on_capture_stack_changed, (payload) => {
    const read = read_stack_view(payload);
    if (read !== null) dispatch({ type: 'view', view: read });
  });

  const close = useCallback(
    (id: string) => {
      dispatch({ type: 'close', id });
      desktop_api.closeCaptureCard(id).catch(ignore);
    },
    [desktop_api],
  );
  const pin = useCallback(
    (id: string, pinned: boolean) => {
      dispatch({ type: 'pin', id, pinned });
      desktop_api.pinCaptureCard(id, pinned).catch(ignore);
    },
    [desktop_api],
  );
  const patch = useCallback((id: string, change: Partial<Capture>) => dispatch({ type: 'patch', id, patch: change }), []);
  const setCollapsed = useCallback(
    (collapsed: boolean) => {
      dispatch({ type: 'collapsed', collapsed });
      desktop_api.setCaptureStackCollapsed(collapsed).catch(ignore);
    },
    [desktop_api],
  );
  return { view, close, pin, patch, setCollapsed };
}
