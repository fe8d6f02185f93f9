import { useId } from 'react';
import { cn } from './cn';

export interface SliderProps {
  readonly label: string;
  readonly value: number;
  readonly min: number;
  readonly max: number;
  readonly step: number;
  /** The value as shown beside the label ("42 px", "18 %"). */
  readonly shown: string;
  readonly disabled?: boolean;
  readonly onChange: (value: number) => void;
  readonly className?: string;
}

/** A labelled range with its value beside the label. */
export function Slider({ label, value, min, max, step, shown, disabled = false, onChange, className }: SliderProps) {
  const id = useId();
  return (
    <div className={cn('flex flex-col gap-1.5', disabled && 'opacity-50', className)}>
      <div className="flex items-center justify-between text-xs">
        <label htmlFor={id} className="font-medium text-fg-muted">
          {label}
        </label>
        <span className="font-mono text-fg-subtle tabular-nums">{shown}</span>
      </div>
      <input
        id={id}
        type="range"
        min={min}
        max={max}
        step={step}
        value={value}
        disabled={disabled}
        onChange={(event) => onChange(Number(event.target.value))}
        className="h-4 w-full cursor-pointer accent-primary"
      />
    </div>
  );
}
