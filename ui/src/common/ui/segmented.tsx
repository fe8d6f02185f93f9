import type { ReactNode } from 'react';
import { cn } from './cn';

export interface SegmentedOption<Value extends string> {
  readonly value: Value;
  readonly label: ReactNode;
  readonly title?: string;
  readonly disabled?: boolean;
}

/** A row of mutually exclusive choices (a radio group drawn as joined buttons). */
export function Segmented<Value extends string>({
  label,
  options,
  value,
  onChange,
  className,
  wrap = false,
}: {
  readonly label: string;
  readonly options: readonly SegmentedOption<Value>[];
  readonly value: Value | null;
  readonly onChange: (value: Value) => void;
  readonly className?: string;
  /** Lets the choices run onto further rows at their own widths rather than truncate. */
  readonly wrap?: boolean;
}) {
  return (
    <div role="radiogroup" aria-label={label} className={cn('flex rounded-md bg-surface-sunken p-0.5', wrap && 'flex-wrap', className)}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          role="radio"
          aria-checked={option.value === value}
          title={option.title}
          disabled={option.disabled}
          onClick={() => onChange(option.value)}
          className={cn(
            'h-7 min-w-0 truncate rounded-sm px-2 text-xs font-medium transition-colors disabled:opacity-50',
            wrap ? 'flex-auto' : 'flex-1',
            option.value === value ? 'bg-surface text-fg shadow-xs' : 'text-fg-muted hover:text-fg',
          )}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
