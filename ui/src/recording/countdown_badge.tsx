import { cn } from '../common/ui/cn';

const SIZES = {
  large: 'size-44 text-[96px] ring-4',
  small: 'size-16 text-[30px] ring-2',
} as const;

/** The self-timer's number in a dark disc; each new number pops in. */
export function CountdownBadge({ value, size = 'large' }: { readonly value: number; readonly size?: keyof typeof SIZES }) {
  return (
    <div
      key={value}
      role="timer"
      aria-label={`Recording starts in ${value}`}
      className={cn(
        'flex items-center justify-center rounded-full bg-hud/80 font-mono font-bold leading-none text-white tabular-nums',
        'shadow-hud ring-hud-accent/80 animate-countdown-pop',
        SIZES[size],
      )}
    >
      {value}
    </div>
  );
}
