import { createContext, useCallback, useContext } from "react";
import { type DeferredWork, PAGE_IDLE_SLOTS } from "./deferred_work";

/** The open editor's put-off work; null outside an editor. */
export const DeferredWorkContext = createContext<DeferredWork | null>(null);

/**
 * Schedules put-off work: in the editor's queue, which runs once the preview shows; outside an
 * editor (a panel shown on its own) at the page's next idle moment. The answer cancels the work.
 * The scheduler stays the same function for as long as the editor does.
 */
export function useDeferredWork(): (run: () => void) => () => void {
  const work = useContext(DeferredWorkContext);
  return useCallback(
    (run: () => void) =>
      work === null ? PAGE_IDLE_SLOTS.next(run) : work.add(run),
    [work],
  );
}
