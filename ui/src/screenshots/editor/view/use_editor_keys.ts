import { useEffect, useRef } from 'react';
import { is_in_open_layer, is_typing_target } from '../../../common/typing_target';
import { type KeyCommand, type KeyContext, key_command } from './editor_keys';

/** Keys being typed, and keys inside a list, a pop-over or a dialog (whose Esc closes it), are theirs. */
function is_text_target(event: KeyboardEvent): boolean {
  return is_typing_target(event) || is_in_open_layer(event.target);
}

export interface EditorKeys {
  /** False before the picture is open and while a text is being typed: every key is left alone. */
  readonly active: boolean;
  readonly context: Omit<KeyContext, 'text_selected'>;
  readonly run: (command: KeyCommand) => void;
}

/** The editor's keys on the window, each turned into a command for `run`. */
export function useEditorKeys(keys: EditorKeys): void {
  // The latest state and handlers, read when a key arrives, so the listener is added once.
  const latest = useRef(keys);
  latest.current = keys;
  useEffect(() => {
    const on_key = (event: KeyboardEvent) => {
      const { active, context, run } = latest.current;
      if (!active || is_text_target(event)) return;
      const command = key_command(
        { key: event.key, command: event.metaKey || event.ctrlKey, shift: event.shiftKey, alt: event.altKey },
        { ...context, text_selected: (window.getSelection()?.toString() ?? '') !== '' },
      );
      if (command === null) return;
      event.preventDefault();
      run(command);
    };
    window.addEventListener('keydown', on_key);
    return () => window.removeEventListener('keydown', on_key);
  }, []);
}
