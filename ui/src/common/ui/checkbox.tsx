import { type ReactNode, useId } from 'react';
import { cn } from './cn';

export interface CheckboxProps {
  readonly checked: boolean;
  readonly onCheckedChange: (checked: boolean) => void;
  readonly label: ReactNode;
  /** A line under the label. */
  readonly note?: ReactNode | undefined;
  readonly disabled?: boolean | undefined;
  readonly className?: string | undefined;
}

/** A labelled checkbox, its note under the label. */
export function Checkbox({ checked, onCheckedChange, label, note, disabled, className }: CheckboxProps) {
  const id = useId();
  return (
    <div className={cn('flex items-start gap-2.5', className)}>
      <input
        id={id}
        type="checkbox"
        checked={checked}
        disabled={disabled}
        onChange={(event) => onCheckedChange(event.target.checked)}
        className="mt-0.5 size-4 shrink-0 cursor-pointer rounded-xs accent-primary disabled:cursor-default"
      />
      <div className="flex min-w-0 flex-col gap-0.5">
        <label htmlFor={id} className="cursor-pointer text-sm font-medium text-fg">
          {label}
        </label>
        {note !== undefined && <p className="text-xs text-fg-subtle">{note}</p>}
      </div>
    </div>
  );
}
