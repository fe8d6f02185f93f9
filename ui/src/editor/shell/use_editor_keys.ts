import { useEffect, useRef } from 'react';
import { is_typing_target } from '../../common/typing_target';
import { type KeyAction, type KeyContext, key_target, route_key } from './key_routing';

/**
 * Routes the window's key presses through the editor's key table while the editor is drawn;
 * a key it acts on is marked handled.
 */
export function useEditorKeys(context: KeyContext, act: (action: KeyAction) => void): void {
  const latest = useRef({ context, act });
  latest.current = { context, act };
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (is_typing_target(event)) return;
      const target = event.target instanceof Element ? event.target : null;
      const action = route_key(
        {
          key: event.key,
          ctrlKey: event.ctrlKey,
          metaKey: event.metaKey,
          shiftKey: event.shiftKey,
          altKey: event.altKey,
          repeat: event.repeat,
          defaultPrevented: event.defaultPrevented,
          target: key_target(target),
          inDialog: target?.closest('[role="dialog"],[role="menu"],[role="alertdialog"]') != null,
        },
        latest.current.context,
      );
      if (action === null) return;
      event.preventDefault();
      latest.current.act(action);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
