import * as TooltipPrimitive from '@radix-ui/react-tooltip';
import type { ReactElement, ReactNode } from 'react';
import { cn } from './cn';
import { usePortalContainer } from './portal_container';

/** Gives every tooltip below it the same opening delay; the window's root draws it once. */
export function TooltipProvider({ children }: { readonly children: ReactNode }) {
  return (
    <TooltipPrimitive.Provider delayDuration={350} skipDelayDuration={200}>
      {children}
    </TooltipPrimitive.Provider>
  );
}

export interface TooltipProps {
  /** The tip; an empty text or null draws the trigger alone. */
  readonly content: ReactNode;
  /** One element that takes a ref and pointer events (a kit button, a link). */
  readonly children: ReactElement;
  readonly side?: 'top' | 'right' | 'bottom' | 'left' | undefined;
  readonly align?: 'start' | 'center' | 'end' | undefined;
  /**
   * A disabled button receives no pointer events, so its tip would never open: with this set the
   * trigger is wrapped in a focusable span that receives them instead.
   */
  readonly forDisabled?: boolean | undefined;
  /** Classes of that wrapping span ("flex w-full" around a full-width row). */
  readonly wrapClassName?: string | undefined;
}

/** A short text shown on hover or focus of its trigger. */
export function Tooltip({ content, children, side = 'top', align = 'center', forDisabled = false, wrapClassName }: TooltipProps) {
  const container = usePortalContainer();
  if (content === null || content === '') return children;
  return (
    <TooltipPrimitive.Root>
      <TooltipPrimitive.Trigger asChild>
        {forDisabled ? (
          // Focusable, so keyboard users reach the reason too.
          <span tabIndex={0} className={cn('inline-flex', wrapClassName)}>
            {children}
          </span>
        ) : (
          children
        )}
      </TooltipPrimitive.Trigger>
      <TooltipPrimitive.Portal container={container}>
        <TooltipPrimitive.Content
          side={side}
          align={align}
          sideOffset={6}
          collisionPadding={8}
          className={cn(
            'z-50 max-w-80 rounded-sm bg-fg px-2 py-1 text-xs font-medium text-surface shadow-menu',
            'animate-fade-in select-none',
          )}
        >
          {content}
        </TooltipPrimitive.Content>
      </TooltipPrimitive.Portal>
    </TooltipPrimitive.Root>
  );
}
