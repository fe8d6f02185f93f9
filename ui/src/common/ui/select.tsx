import { ChevronDown } from 'lucide-react';
import type { ComponentProps } from 'react';
import { cn } from './cn';
import { inputClasses, useFieldControl } from './field';

export interface SelectOption {
  readonly value: string;
  readonly label: string;
}

export interface SelectProps extends Omit<ComponentProps<'select'>, 'children' | 'onChange'> {
  readonly options: readonly SelectOption[];
  readonly onValueChange: (value: string) => void;
}

/**
 * A drop-down choice among a few fixed values: the system's own list (keyboard and screen readers
 * work as everywhere else), drawn like the text fields. Inside a `Field` it takes the field's label.
 */
export function Select({ options, onValueChange, className, ...props }: SelectProps) {
  const control = useFieldControl();
  return (
    <div className={cn('relative', className)}>
      <select
        className={cn(inputClasses, 'cursor-pointer appearance-none pr-8')}
        {...control}
        {...props}
        onChange={(event) => onValueChange(event.target.value)}
      >
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
      <ChevronDown className="pointer-events-none absolute top-1/2 right-2.5 size-4 -translate-y-1/2 text-fg-subtle" aria-hidden />
    </div>
  );
}
