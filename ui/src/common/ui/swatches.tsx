import { cn } from './cn';

/** Colour choices as round swatches, the current one ringed; the colours come from the feature's own table. */
export function Swatches({ label, colours, value, onChange }: { readonly label: string; readonly colours: readonly string[]; readonly value: string; readonly onChange: (colour: string) => void }) {
  return (
    <div className="flex flex-col gap-1.5">
      <span className="text-xs font-medium text-fg-muted">{label}</span>
      <div className="flex gap-2">
        {colours.map((colour) => (
          <button
            key={colour}
            type="button"
            aria-label={colour}
            aria-pressed={value.toLowerCase().startsWith(colour.toLowerCase())}
            onClick={() => onChange(colour)}
            className={cn('size-6 rounded-full border border-line-strong', value.toLowerCase().startsWith(colour.toLowerCase()) && 'ring-2 ring-primary ring-offset-2 ring-offset-surface')}
            style={{ background: colour }}
          />
        ))}
      </div>
    </div>
  );
}
