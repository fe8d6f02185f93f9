import { useCallback, useRef, useState } from 'react';
import { toast } from '../ui/toast';
import { action_failure_text } from './action_failure';

export interface ActionRunner {
  /** True while a call runs: the screen's buttons are disabled. */
  readonly busy: boolean;
  /**
   * Runs one backend call; a second press while one runs sends nothing. Shows `success` when it
   * is done and the failure's sentence when it fails (`failure` chooses it, the runner's rule
   * otherwise); gives the call's answer, or undefined.
   */
  readonly run: <T>(call: () => Promise<T>, success?: string | ((answer: T) => string), failure?: (error: unknown) => string) => Promise<T | undefined>;
}

/** The one runner every button and form of a cloud screen goes through. */
export function useActionRunner(): ActionRunner {
  const [busy, setBusy] = useState(false);
  // A ref, not the state: two presses within one frame both see the state before either re-renders.
  const running = useRef(false);
  const run = useCallback(async <T,>(call: () => Promise<T>, success?: string | ((answer: T) => string), failure: (error: unknown) => string = action_failure_text): Promise<T | undefined> => {
    if (running.current) return undefined;
    running.current = true;
    setBusy(true);
    try {
      const answer = await call();
      if (success !== undefined) toast.success(typeof success === 'string' ? success : success(answer));
      return answer;
    } catch (error) {
      toast.error(failure(error));
      return undefined;
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);
  return { busy, run };
}
