import { useId } from 'react';

/** A labelled colour picker showing its value; colours with alpha are shown and picked without it. */
export function ColourField({ label, value, onChange }: { readonly label: string; readonly value: string; readonly onChange: (colour: string) => void }) {
  const id = useId();
  const opaque = /^#[0-9a-f]{6}/i.test(value) ? value.slice(0, 7) : '#000000';
  return (
    <div className="flex items-center justify-between gap-3">
      <label htmlFor={id} className="text-xs font-medium text-fg-muted">
        {label}
      </label>
      <span className="flex items-center gap-2">
        <span className="font-mono text-xs text-fg-subtle uppercase">{opaque}</span>
        <input id={id} type="color" value={opaque} onChange={(event) => onChange(event.target.value)} className="h-7 w-9 cursor-pointer rounded-sm border border-line bg-surface p-0.5" />
      </span>
    </div>
  );
}
