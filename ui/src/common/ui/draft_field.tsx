import type { ComponentProps } from 'react';
import { Input, Textarea } from './field';
import { useDraftText } from './use_draft_text';

type DraftOwned = 'value' | 'defaultValue' | 'onChange' | 'onFocus' | 'onBlur' | 'onKeyDown';

interface DraftFieldProps {
  readonly value: string;
  /** The raw text, on Enter and when the field is left; the field shows `value` again afterwards. */
  readonly onCommit: (text: string) => void;
}

/** A one-line `Input` that keeps what is typed until Enter or blur, and reverts on Esc. */
export function DraftInput({ value, onCommit, ...props }: Omit<ComponentProps<'input'>, DraftOwned> & DraftFieldProps) {
  const draft = useDraftText<HTMLInputElement>(value, onCommit);
  return <Input {...props} {...draft} />;
}

/** A `Textarea` that keeps what is typed until Ctrl+Enter or blur, and reverts on Esc. */
export function DraftTextarea({ value, onCommit, ...props }: Omit<ComponentProps<'textarea'>, DraftOwned> & DraftFieldProps) {
  const draft = useDraftText<HTMLTextAreaElement>(value, onCommit, { lines: 'multiple' });
  return <Textarea {...props} {...draft} />;
}
