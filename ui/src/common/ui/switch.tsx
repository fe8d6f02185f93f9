import { cn } from './cn';

export interface SwitchProps {
  /** The switch control's element id. */
  readonly id?: string;
  readonly label: string;
  readonly description?: string;
  readonly checked: boolean;
  readonly disabled?: boolean;
  /** Draws the control alone (a row's own switch); the label is still its accessible name. */
  readonly labelHidden?: boolean;
  readonly onChange: (checked: boolean) => void;
}

/** An on/off switch with its label (and a line under it). */
export function Switch({ id, label, description, checked, disabled = false, labelHidden = false, onChange }: SwitchProps) {
  return (
    <label className={cn('flex cursor-pointer items-start justify-between gap-3', disabled && 'cursor-default opacity-50')}>
      {!labelHidden && (
        <span className="flex flex-col gap-0.5">
          <span className="text-sm font-medium text-fg">{label}</span>
          {description !== undefined && <span className="text-xs text-fg-subtle">{description}</span>}
        </span>
      )}
      <button
        id={id}
        type="button"
        role="switch"
        aria-checked={checked}
        aria-label={label}
        disabled={disabled}
        onClick={() => onChange(!checked)}
        className={cn('relative mt-0.5 h-5 w-9 shrink-0 rounded-full transition-colors', checked ? 'bg-primary' : 'bg-line-strong')}
      >
        <span className={cn('absolute top-0.5 left-0.5 size-4 rounded-full bg-white shadow-sm transition-transform', checked && 'translate-x-4')} />
      </button>
    </label>
  );
}
