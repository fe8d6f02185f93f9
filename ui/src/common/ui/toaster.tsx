import { Toaster as Sonner } from 'sonner';

/**
 * The window's notifications, at the bottom right with rich colours. Drawn once per window;
 * anything shows a notification with `toast` from ./toast.
 */
export function Toaster() {
  return (
    <Sonner
      position="bottom-right"
      richColors
      closeButton
      toastOptions={{ className: 'font-sans text-sm' }}
      style={{ fontFamily: 'var(--font-sans)' }}
    />
  );
}
