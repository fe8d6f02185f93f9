import { LoaderCircle } from 'lucide-react';
import { cn } from './cn';

const SIZES = { xs: 'size-3', sm: 'size-3.5', md: 'size-4', lg: 'size-6' } as const;

export interface SpinnerProps {
  readonly size?: keyof typeof SIZES | undefined;
  /** Read by screen readers; without it the spinner is decoration beside a text that says what runs. */
  readonly label?: string | undefined;
  readonly className?: string | undefined;
}

/** The one busy indicator: a spinning `loader-circle` in the current text colour. */
export function Spinner({ size = 'md', label, className }: SpinnerProps) {
  return (
    <LoaderCircle
      className={cn('shrink-0 animate-spin', SIZES[size], className)}
      role={label === undefined ? undefined : 'status'}
      aria-label={label}
      aria-hidden={label === undefined ? true : undefined}
    />
  );
}
