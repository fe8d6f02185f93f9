import { useCallback, useEffect, useState } from 'react';
import { error_text } from '../../common/error_text';
import { toast } from '../../common/ui/toast';
import { useListen } from '../../common/use_listen';
import { useWindowServices } from '../../desktop/window_context';
import { DEFAULT_UPDATE_STATUS, readUpdateStatus, type UpdateStatus } from './update_status_model';

export interface UpdateStatusHook {
  readonly status: UpdateStatus;
  /** Asks for a check; resolves with the status it left, rejects with the core's sentence. */
  readonly check: () => Promise<UpdateStatus>;
  /** Asks for the restart that installs the downloaded update. */
  readonly restart: () => Promise<UpdateStatus>;
}

/** The core's update status, kept current by "vantorix-update". */
export function useUpdateStatus(): UpdateStatusHook {
  const { desktop_api, listeners } = useWindowServices();
  const [status, setStatus] = useState<UpdateStatus>(DEFAULT_UPDATE_STATUS);

  useListen(listeners.on_vantorix_update, (payload: unknown) => {
    const next = readUpdateStatus(payload);
    if (next !== null) setStatus(next);
  });
  useEffect(() => {
    let live = true;
    desktop_api.updateStatus().then(
      (reply) => {
        const next = readUpdateStatus(reply);
        if (live && next !== null) setStatus(next);
      },
      // The defaults stay (updates shown as off) until an event arrives.
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [desktop_api]);

  const answer = useCallback(async (call: () => Promise<unknown>) => {
    let reply: unknown;
    try {
      reply = await call();
    } catch (error) {
      throw new Error(error_text(error));
    }
    const next = readUpdateStatus(reply);
    if (next === null) return DEFAULT_UPDATE_STATUS;
    setStatus(next);
    return next;
  }, []);
  const check = useCallback(() => answer(() => desktop_api.checkForUpdate()), [answer, desktop_api]);
  const restart = useCallback(() => answer(() => desktop_api.restartToUpdate()), [answer, desktop_api]);
  return { status, check, restart };
}

/** Runs the hook's restart and shows a failure's sentence as an error toast. */
export function restartWithToast(hook: Pick<UpdateStatusHook, 'restart'>): Promise<void> {
  return hook.restart().then(
    () => undefined,
    (error: unknown) => {
      toast.error(error_text(error));
    },
  );
}

/** The current time in Unix ms, refreshed once per interval. */
export function useMinuteClock(interval: number = 60_000): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), interval);
    return () => clearInterval(timer);
  }, [interval]);
  return now;
}
