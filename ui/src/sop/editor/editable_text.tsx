import { type KeyboardEvent, type ReactNode, useState } from 'react';
import { cn } from '../../common/ui/cn';
import { Input, Textarea } from '../../common/ui/field';
import { InlineText } from './inline_text';

export interface EditableTextProps {
  /** The stored text; "" when there is none. */
  readonly value: string;
  /** The field's label while it is open. */
  readonly label: string;
  /** The typed text, when the field is left or Enter (Ctrl+Enter for several lines) ends it. */
  readonly onCommit: (text: string) => void;
  readonly lines?: 'single' | 'multiple';
  readonly maxLength?: number;
  /** Shown in place of an empty text drawn by nothing else, and in the empty field. */
  readonly placeholder?: string;
  readonly title?: string;
  /** The look of the text as shown. */
  readonly className?: string;
  /** How the text is drawn; by default with its inline markup. */
  readonly children?: ReactNode;
}

/**
 * A guide text shown as it reads, which a click turns into a field: Enter (Ctrl+Enter in a text
 * of several lines) or leaving the field commits, Esc closes it unchanged.
 */
export function EditableText({ value, label, onCommit, lines = 'single', maxLength, placeholder, title = 'Click to edit', className, children }: EditableTextProps) {
  const [draft, setDraft] = useState<string | null>(null);
  if (draft === null) {
    const empty = value === '' && children === undefined;
    return (
      <button
        type="button"
        title={title}
        className={cn('-mx-1 w-full rounded px-1 text-left hover:bg-surface-hover', empty ? 'text-sm text-fg-subtle hover:text-fg' : className)}
        onClick={() => setDraft(value)}
      >
        {empty ? placeholder : (children ?? <InlineText text={value} />)}
      </button>
    );
  }
  const commit = () => {
    setDraft(null);
    onCommit(draft);
  };
  const keys = (event: KeyboardEvent<HTMLInputElement | HTMLTextAreaElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === 'Enter' && (lines === 'single' || event.metaKey || event.ctrlKey)) {
      event.preventDefault();
      commit();
    }
    if (event.key === 'Escape') setDraft(null);
  };
  const field = { autoFocus: true, 'aria-label': label, placeholder, maxLength, value: draft, onBlur: commit, onKeyDown: keys };
  return lines === 'single' ? (
    <Input {...field} onChange={(event) => setDraft(event.target.value)} />
  ) : (
    <Textarea {...field} rows={3} onChange={(event) => setDraft(event.target.value)} />
  );
}
