import { useEffect, useState } from 'react';

/** A whole-number field that takes its value on Enter or when left, and shows the current value again when out of range. */
export function NumberField({ label, value, min, max, onCommit }: { readonly label: string; readonly value: number; readonly min: number; readonly max: number; readonly onCommit: (value: number) => void }) {
  const [text, setText] = useState(String(value));
  useEffect(() => setText(String(value)), [value]);
  const commit = () => {
    const typed = Number(text);
    if (text === '' || !Number.isInteger(typed) || typed < min || typed > max) {
      setText(String(value));
      return;
    }
    if (typed !== value) onCommit(typed);
  };
  return (
    <input
      aria-label={label}
      inputMode="numeric"
      value={text}
      onChange={(event) => setText(event.target.value.replace(/\D+/g, ''))}
      onBlur={commit}
      onKeyDown={(event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          commit();
        }
      }}
      className="h-7 w-16 rounded-sm border border-line-strong bg-surface px-2 text-xs text-fg tabular-nums shadow-xs focus:outline-2 focus:outline-primary"
    />
  );
}
