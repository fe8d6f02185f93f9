import type { ComponentProps, ReactNode } from 'react';
import { cn } from './cn';
import { dragRegion } from './drag_region';

/** A dark rounded panel of the floating capture windows; its background drags the window. */
export function HudPanel({ className, ...props }: ComponentProps<'div'>) {
  return (
    <div
      {...dragRegion('deep')}
      className={cn('rounded-xl bg-hud/95 text-hud-fg shadow-hud ring-1 ring-hud-line backdrop-blur-md', className)}
      {...props}
    />
  );
}

export type HudButtonProps = ComponentProps<'button'> & {
  /** The button's name on hover and for screen readers. */
  readonly title: string;
  readonly pressed?: boolean | undefined;
};

/** A square icon button of a HUD panel. */
export function HudIconButton({ className, title, pressed, type = 'button', ...props }: HudButtonProps) {
  return (
    <button
      type={type}
      title={title}
      aria-label={title}
      aria-pressed={pressed}
      className={cn(
        'inline-flex size-8 shrink-0 items-center justify-center rounded-md text-hud-fg-muted transition-colors',
        'hover:bg-hud-hover hover:text-hud-fg disabled:pointer-events-none disabled:opacity-40 [&_svg]:size-4',
        pressed === true && 'bg-hud-active text-hud-fg',
        className,
      )}
      {...props}
    />
  );
}

/** A labelled button of a HUD panel: an icon and a short text. */
export function HudButton({ className, title, pressed, type = 'button', ...props }: HudButtonProps) {
  return (
    <button
      type={type}
      title={title}
      aria-pressed={pressed}
      className={cn(
        'inline-flex h-8 shrink-0 items-center justify-center gap-1.5 rounded-md px-2.5 text-xs font-medium',
        'text-hud-fg-muted transition-colors hover:bg-hud-hover hover:text-hud-fg',
        'disabled:pointer-events-none disabled:opacity-40 [&_svg]:size-4 [&_svg]:shrink-0',
        pressed === true && 'bg-hud-active text-hud-fg',
        className,
      )}
      {...props}
    />
  );
}

/** A key hint beside a button's label. */
export function HudKey({ children, className }: { readonly children: ReactNode; readonly className?: string }) {
  return (
    <kbd
      className={cn(
        'rounded-xs bg-white/10 px-1 py-px font-sans text-2xs font-medium text-hud-fg-muted',
        className,
      )}
    >
      {children}
    </kbd>
  );
}

/** The classes of a menu panel opened from a HUD: dark like the bar. */
export const HUD_MENU = 'border-hud-line bg-hud text-hud-fg [&_[role=menuitemradio]]:text-hud-fg [&_[role=menuitem]]:text-hud-fg';
