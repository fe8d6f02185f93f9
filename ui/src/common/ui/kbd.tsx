import { cn } from './cn';

/** A key or key combination as a small badge ("Ctrl+K", "Alt+Super+Shift+8"); draws nothing for an empty text. */
export function Kbd({ children, className }: { readonly children: string; readonly className?: string | undefined }) {
  if (children === '') return null;
  return (
    <kbd
      className={cn(
        'inline-flex h-5 min-w-5 shrink-0 items-center justify-center rounded-xs border border-line bg-surface-sunken px-1',
        'font-sans text-2xs font-medium tracking-wide text-fg-subtle',
        className,
      )}
    >
      {children}
    </kbd>
  );
}
