import * as SelectPrimitive from '@radix-ui/react-select';
import { Check, ChevronDown } from 'lucide-react';
import { cn } from './cn';
import { inputClasses, useFieldControl } from './field';
import { usePortalContainer } from './portal_container';

export interface SelectOption {
  readonly value: string;
  readonly label: string;
}

export interface SelectProps {
  readonly options: readonly SelectOption[];
  readonly value: string;
  readonly onValueChange: (value: string) => void;
  readonly id?: string | undefined;
  /** The form name; it also names the hidden native control that forms and autofill read. */
  readonly name?: string | undefined;
  readonly disabled?: boolean | undefined;
  readonly className?: string | undefined;
  readonly 'aria-label'?: string | undefined;
  /** Shown while `value` is "" (no option has it): a list of actions rather than a setting. */
  readonly placeholder?: string | undefined;
}

/**
 * A drop-down choice among a few fixed values, drawn like the text fields with the app's own list
 * (keys and screen readers work as in a listbox). Inside a `Field` it takes the field's label.
 */
export function Select({ options, value, onValueChange, id, name, disabled, className, 'aria-label': label, placeholder }: SelectProps) {
  const control = useFieldControl();
  const container = usePortalContainer();
  return (
    <SelectPrimitive.Root value={value} onValueChange={onValueChange} disabled={disabled} name={name}>
      <SelectPrimitive.Trigger
        {...control}
        {...(id === undefined ? {} : { id })}
        {...(label === undefined ? {} : { 'aria-label': label })}
        data-select={name ?? id ?? ''}
        data-value={value}
        className={cn(
          inputClasses,
          'flex cursor-pointer items-center justify-between gap-2 text-left disabled:cursor-default disabled:opacity-50',
          className,
        )}
      >
        <span className="min-w-0 truncate">
          <SelectPrimitive.Value placeholder={placeholder} />
        </span>
        <SelectPrimitive.Icon asChild>
          <ChevronDown className="size-4 shrink-0 text-fg-subtle" aria-hidden />
        </SelectPrimitive.Icon>
      </SelectPrimitive.Trigger>
      <SelectPrimitive.Portal container={container}>
        <SelectPrimitive.Content
          position="popper"
          sideOffset={4}
          collisionPadding={8}
          className={cn(
            'z-50 max-h-(--radix-select-content-available-height) min-w-(--radix-select-trigger-width) overflow-hidden',
            'rounded-lg border border-line bg-surface p-1 text-sm text-fg shadow-menu animate-pop-in',
          )}
        >
          <SelectPrimitive.Viewport>
            {options.map((option) => (
              <SelectPrimitive.Item
                key={option.value}
                value={option.value}
                className={cn(
                  'relative flex h-8 cursor-pointer items-center rounded-md pr-2 pl-7 outline-none select-none',
                  'data-highlighted:bg-surface-hover data-disabled:opacity-50',
                )}
              >
                <SelectPrimitive.ItemIndicator className="absolute left-2 inline-flex">
                  <Check className="size-4" aria-hidden />
                </SelectPrimitive.ItemIndicator>
                <SelectPrimitive.ItemText>{option.label}</SelectPrimitive.ItemText>
              </SelectPrimitive.Item>
            ))}
          </SelectPrimitive.Viewport>
        </SelectPrimitive.Content>
      </SelectPrimitive.Portal>
    </SelectPrimitive.Root>
  );
}
