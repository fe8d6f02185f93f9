import { type ChangeEvent, type FocusEvent, type KeyboardEvent, useState } from 'react';

export interface DraftOptions {
  /** How Enter ends an edit: a one-line field commits on Enter; a text area on Ctrl+Enter, Enter being a new line. */
  readonly lines?: 'single' | 'multiple';
  /** The characters the field takes as they are typed (digits only, say); the rest never shows. */
  readonly accept?: (typed: string) => string;
}

/** What a text field needs to keep its draft: spread onto an `input` or `textarea`. */
export interface DraftTextProps<E extends HTMLInputElement | HTMLTextAreaElement> {
  readonly value: string;
  readonly onChange: (event: ChangeEvent<E>) => void;
  readonly onFocus: (event: FocusEvent<E>) => void;
  readonly onBlur: (event: FocusEvent<E>) => void;
  readonly onKeyDown: (event: KeyboardEvent<E>) => void;
}

/**
 * The text a field shows while it is edited: exactly what was typed, never the stored value
 * normalised after each key (which would trim a space as it is typed and lose keys that arrive
 * before the stored value comes back). `commit` receives the raw text on Enter and when the field
 * is left; it normalises, parses or refuses it, and the field then shows `value` again (so a
 * refused text reverts). Esc drops the draft.
 */
export function useDraftText<E extends HTMLInputElement | HTMLTextAreaElement>(
  value: string,
  commit: (text: string) => void,
  { lines = 'single', accept = (typed) => typed }: DraftOptions = {},
): DraftTextProps<E> {
  const [draft, setDraft] = useState<string | null>(null);
  const finish = (text: string | null) => {
    setDraft(null);
    if (text !== null && text !== value) commit(text);
  };
  return {
    value: draft ?? value,
    onChange: (event) => setDraft(accept(event.target.value)),
    onFocus: () => setDraft(null),
    onBlur: () => finish(draft),
    onKeyDown: (event) => {
      // An input method's Enter or Esc chooses or drops its candidate, not the field's text.
      if (event.nativeEvent.isComposing || event.keyCode === 229) return;
      const commits = event.key === 'Enter' && (lines === 'single' ? !event.shiftKey : event.ctrlKey || event.metaKey);
      if (commits) {
        event.preventDefault();
        finish(draft);
      } else if (event.key === 'Escape' && draft !== null) {
        // The field takes this Esc; a dialog around it closes on the next one.
        event.preventDefault();
        event.stopPropagation();
        setDraft(null);
      }
    },
  };
}
