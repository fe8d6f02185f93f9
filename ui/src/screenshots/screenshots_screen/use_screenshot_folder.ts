import { useCallback, useEffect, useState } from 'react';
import { error_text } from '../../common/error_text';
import { toast } from '../../common/ui/toast';
import { useListen } from '../../common/use_listen';
import { useWindowServices } from '../../desktop/window_context';
import { type LocalScreenshot, read_local_screenshots } from './screenshots_model';

const READ_FAILED = 'Could not read your screenshots';

/** The folder's screenshots, null until the first answer; read again on focus and on "screenshots-changed". */
export function useScreenshotFolder() {
  const { desktop_api, listeners } = useWindowServices();
  const [local, setLocal] = useState<readonly LocalScreenshot[] | null>(null);

  const reload = useCallback(() => {
    desktop_api.listScreenshots().then(
      (reply) => setLocal(read_local_screenshots(reply)),
      (error: unknown) => {
        toast.error(error_text(error, READ_FAILED));
        setLocal([]);
      },
    );
  }, [desktop_api]);

  useEffect(() => {
    reload();
    window.addEventListener('focus', reload);
    return () => window.removeEventListener('focus', reload);
  }, [reload]);
  useListen(listeners.on_screenshots_changed, reload);

  return { local, reload };
}

/** Which item runs which action; the item shows a spinner and disables the marked entries meanwhile. */
export function useBusyItems() {
  const [busy, setBusy] = useState<Readonly<Record<string, string>>>({});
  const run = useCallback(async (key: string, action: string, work: () => Promise<void>) => {
    setBusy((map) => ({ ...map, [key]: action }));
    try {
      await work();
    } catch (error) {
      toast.error(error_text(error));
    } finally {
      setBusy((map) => {
        const { [key]: _done, ...rest } = map;
        return rest;
      });
    }
  }, []);
  return { busy, run };
}
