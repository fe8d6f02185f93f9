import * as DialogPrimitive from '@radix-ui/react-dialog';
import { X } from 'lucide-react';
import type { ReactNode } from 'react';
import { cn } from './cn';

export interface DrawerProps {
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
  readonly title: string;
  readonly description?: string | undefined;
  readonly closeLabel?: string | undefined;
  readonly className?: string | undefined;
  readonly children: ReactNode;
}

/** A panel that slides over the window's right side, 480 px wide, with its title and a close button. */
export function Drawer({ open, onOpenChange, title, description, closeLabel = 'Close', className, children }: DrawerProps) {
  return (
    <DialogPrimitive.Root open={open} onOpenChange={onOpenChange}>
      <DialogPrimitive.Portal>
        <DialogPrimitive.Overlay className="fixed inset-0 z-50 animate-fade-in bg-overlay" />
        <DialogPrimitive.Content
          className={cn(
            'fixed inset-y-0 right-0 z-50 flex w-120 max-w-[calc(100vw-32px)] flex-col border-l border-line bg-surface text-sm text-fg shadow-dialog outline-none animate-fade-in',
            className,
          )}
          {...(description === undefined ? { 'aria-describedby': undefined } : {})}
        >
          <div className="flex items-start justify-between gap-4 border-b border-line px-6 py-5">
            <div className="flex flex-col gap-1">
              <DialogPrimitive.Title className="text-lg font-semibold text-fg">{title}</DialogPrimitive.Title>
              {description !== undefined && <DialogPrimitive.Description className="text-sm text-fg-subtle">{description}</DialogPrimitive.Description>}
            </div>
            <DialogPrimitive.Close aria-label={closeLabel} className="flex size-7 items-center justify-center rounded-sm text-fg-subtle hover:bg-surface-hover hover:text-fg">
              <X className="size-4" />
            </DialogPrimitive.Close>
          </div>
          <div className="min-h-0 flex-1 overflow-y-auto px-6 py-5">{children}</div>
        </DialogPrimitive.Content>
      </DialogPrimitive.Portal>
    </DialogPrimitive.Root>
  );
}
