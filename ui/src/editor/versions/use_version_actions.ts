import { useCallback, useRef, useState } from 'react';
import { error_text } from '../../common/error_text';
import { toast } from '../../common/ui/toast';
import { ACTION_FAILED } from './version_menu_texts';

/**
 * Runs the versions menu's actions one at a time: while one runs, `busy` is true and another is
 * refused. A failure shows the error's text, or "That did not work. Try again.".
 */
export function useVersionActions() {
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const run = useCallback(async (action: () => Promise<void>): Promise<boolean> => {
    if (running.current) return false;
    running.current = true;
    setBusy(true);
    try {
      await action();
      return true;
    } catch (error) {
      toast.error(error_text(error, ACTION_FAILED));
      return false;
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);
  return { busy, run };
}
