import { cva, type VariantProps } from 'class-variance-authority';
import type { ComponentProps } from 'react';
import { cn } from './cn';

/**
 * The button classes, for elements that must look like a button without being one of ours (a
 * Radix trigger with `asChild` takes `<Button>` itself; this is for anchors and the like).
 *
 * Variants: `primary` (the one main action of a view), `outline` (white with a border, the
 * default), `secondary` (a quiet fill), `ghost` (no chrome until hovered), `danger`.
 * Sizes by height: `xs` 28 px, `sm` 32 px, `md` 36 px (default), `lg` 40 px; `icon`, `icon-sm` and
 * `icon-xs` are squares of 36, 32 and 28 px for a lone icon (give those an `aria-label`).
 */
export const buttonClasses = cva(
  'inline-flex shrink-0 items-center justify-center gap-2 whitespace-nowrap rounded-md font-medium select-none ' +
    'transition-colors disabled:pointer-events-none disabled:opacity-50 [&_svg]:shrink-0',
  {
    variants: {
      variant: {
        primary: 'bg-primary text-primary-fg shadow-xs hover:bg-primary-hover',
        outline: 'border border-line-strong bg-surface text-fg shadow-xs hover:bg-surface-hover',
        secondary: 'bg-surface-sunken text-fg hover:bg-surface-hover',
        ghost: 'text-fg-muted hover:bg-surface-hover hover:text-fg',
        danger: 'bg-danger text-primary-fg shadow-xs hover:bg-danger-hover',
      },
      size: {
        xs: 'h-7 px-2.5 text-xs [&_svg]:size-3.5',
        sm: 'h-8 px-3 text-sm [&_svg]:size-4',
        md: 'h-9 px-3.5 text-sm [&_svg]:size-4',
        lg: 'h-10 px-4 text-base [&_svg]:size-4',
        icon: 'size-9 [&_svg]:size-4.5',
        'icon-sm': 'size-8 [&_svg]:size-4',
        'icon-xs': 'size-7 [&_svg]:size-3.5',
      },
    },
    defaultVariants: { variant: 'outline', size: 'md' },
  },
);

export type ButtonVariants = VariantProps<typeof buttonClasses>;

export type ButtonProps = ComponentProps<'button'> & ButtonVariants;

/** A button of the kit. `type` defaults to "button", so a button inside a form never submits by accident. */
export function Button({ variant, size, className, type = 'button', ...props }: ButtonProps) {
  return <button type={type} className={cn(buttonClasses({ variant, size }), className)} {...props} />;
}
