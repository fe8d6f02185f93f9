import * as DialogPrimitive from '@radix-ui/react-dialog';
import { X } from 'lucide-react';
import type { ComponentProps, ReactNode } from 'react';
import { cn } from './cn';

/**
 * A modal dialog: `<Dialog open onOpenChange><DialogContent><DialogHeader><DialogTitle/>
 * <DialogDescription/></DialogHeader>…<DialogFooter>buttons</DialogFooter></DialogContent></Dialog>`.
 * A dialog that must not close while it works ignores `onOpenChange(false)` meanwhile.
 */
export const Dialog = DialogPrimitive.Root;
export const DialogTrigger = DialogPrimitive.Trigger;
export const DialogClose = DialogPrimitive.Close;

export type DialogContentProps = ComponentProps<typeof DialogPrimitive.Content> & {
  /** The label of the corner close button; without it there is none. */
  readonly closeLabel?: string | undefined;
};

/** The centred panel over a dimmed window, 440 px wide unless the caller sets another width. */
export function DialogContent({ className, children, closeLabel, ...props }: DialogContentProps) {
  return (
    <DialogPrimitive.Portal>
      <DialogPrimitive.Overlay className="fixed inset-0 z-50 animate-fade-in bg-overlay" />
      <DialogPrimitive.Content
        className={cn(
          'fixed top-1/2 left-1/2 z-50 flex w-110 max-w-[calc(100vw-32px)] -translate-x-1/2 -translate-y-1/2 flex-col gap-5',
          'rounded-xl border border-line bg-surface p-6 text-sm text-fg shadow-dialog outline-none animate-fade-in',
          className,
        )}
        {...props}
      >
        {children}
        {closeLabel !== undefined && (
          <DialogPrimitive.Close
            aria-label={closeLabel}
            className="absolute top-4 right-4 flex size-7 items-center justify-center rounded-sm text-fg-subtle hover:bg-surface-hover hover:text-fg"
          >
            <X className="size-4" />
          </DialogPrimitive.Close>
        )}
      </DialogPrimitive.Content>
    </DialogPrimitive.Portal>
  );
}

export function DialogHeader({ children }: { readonly children: ReactNode }) {
  return <div className="flex flex-col gap-1.5 pr-6">{children}</div>;
}

export function DialogTitle({ className, ...props }: ComponentProps<typeof DialogPrimitive.Title>) {
  return <DialogPrimitive.Title className={cn('text-lg font-semibold text-fg', className)} {...props} />;
}

export function DialogDescription({ className, ...props }: ComponentProps<typeof DialogPrimitive.Description>) {
  return <DialogPrimitive.Description className={cn('text-sm text-fg-subtle', className)} {...props} />;
}

/** The dialog's buttons, at its bottom right, the main one last. */
export function DialogFooter({ children }: { readonly children: ReactNode }) {
  return <div className="flex justify-end gap-2 pt-1">{children}</div>;
}
