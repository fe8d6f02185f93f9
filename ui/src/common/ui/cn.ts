import { type ClassValue, clsx } from 'clsx';
import { twMerge } from 'tailwind-merge';

/**
 * Joins class names (strings, arrays, `{name: condition}` objects) and lets a later Tailwind class
 * win over an earlier one of the same property, so a caller's `className` overrides a component's
 * own: `cn('h-9 px-3', className)`.
 */
export function cn(...classes: ClassValue[]): string {
  return twMerge(clsx(classes));
}
