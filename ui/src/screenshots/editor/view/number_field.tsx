import { useDraftText } from '../../../common/ui/use_draft_text';

/** A whole-number field that takes its value on Enter or when left, and shows the current value again when out of range. */
export function NumberField({ label, value, min, max, onCommit }: { readonly label: string; readonly value: number; readonly min: number; readonly max: number; readonly onCommit: (value: number) => void }) {
  const field = useDraftText<HTMLInputElement>(String(value), (text) => {
    const typed = Number(text.trim());
    if (text.trim() !== '' && Number.isInteger(typed) && typed >= min && typed <= max && typed !== value) onCommit(typed);
  }, { accept: (typed) => typed.replace(/\D+/g, '') });
  return (
    <input
      aria-label={label}
      inputMode="numeric"
      {...field}
      className="h-7 w-16 rounded-sm border border-line-strong bg-surface px-2 text-xs text-fg tabular-nums shadow-xs focus:outline-2 focus:outline-primary"
    />
  );
}
