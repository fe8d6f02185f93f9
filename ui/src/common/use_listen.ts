import { useEffect, useRef } from 'react';

/** A listen function of the window's client: registers a handler, resolves with its removal. */
export type Listen<Args extends unknown[]> = (handler: (...args: Args) => void) => Promise<() => void>;

/**
 * Listens with `listen` while the component is drawn, always calling the latest `handler`. A
 * registration that finishes after the component was removed is undone at once; a failed one
 * leaves the event without effect and the rest of the view working.
 */
export function useListen<Args extends unknown[]>(listen: Listen<Args>, handler: (...args: Args) => void): void {
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });
  useEffect(() => {
    let removed = false;
    let unlisten: (() => void) | null = null;
    listen((...args) => latest.current(...args)).then(
      (remove) => {
        if (removed) remove();
        else unlisten = remove;
      },
      // Nothing to undo; the view works on without this event.
      () => undefined,
    );
    return () => {
      removed = true;
      unlisten?.();
    };
  }, [listen]);
}
