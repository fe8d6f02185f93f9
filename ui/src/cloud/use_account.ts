import { useCallback, useEffect, useReducer, useRef } from 'react';
import type { Account } from '../common/cloud/account';
import { toast } from '../common/ui/toast';
import { useListen } from '../common/use_listen';
import { useWindowServices } from '../desktop/window_context';
import { account_reducer, INITIAL_ACCOUNT_STATE } from './account_state';

export const SIGN_IN_ERROR_TOAST = 'vantorix-sign-in-error';
const SIGN_IN_FAILED = 'Could not sign in to Vantorix';

export interface AccountHook {
  readonly account: Account | null;
  readonly checking: boolean;
  /** Asks the core to refresh the account. */
  readonly check: () => Promise<void>;
  readonly signIn: () => Promise<unknown>;
  readonly signOut: () => Promise<unknown>;
}

/** The core's sentence of a sign-in failure: the payload text, or its `message`. */
function sign_in_error_text(payload: unknown): string {
  const text = typeof payload === 'object' && payload !== null && 'message' in payload ? payload.message : payload;
  return typeof text === 'string' && text.trim() !== '' ? text : SIGN_IN_FAILED;
}

/**
 * The account as the core knows it, kept current by "vantorix-account"; sign-in failures the
 * core announces are shown as one notification that a repeated failure replaces.
 */
export function useAccount(): AccountHook {
  const { desktop_api, listeners } = useWindowServices();
  const [state, dispatch] = useReducer(account_reducer, INITIAL_ACCOUNT_STATE);
  // The core's announcements, counted. A reply to a question asked before the latest announcement
  // may have been made before it (a refresh still waiting while a sign-in finished); taken, it
  // would put back the state the announcement replaced.
  const announcements = useRef(0);
  const answerSince = useCallback((asked: number, reply: unknown) => {
    if (announcements.current !== asked) return false;
    dispatch({ type: 'answered', reply });
    return true;
  }, []);

  const check = useCallback(async () => {
    const asked = announcements.current;
    dispatch({ type: 'checking' });
    try {
      answerSince(asked, await desktop_api.refreshAccount());
    } catch {
      dispatch({ type: 'failed' });
    } finally {
      dispatch({ type: 'checked' });
    }
  }, [desktop_api, answerSince]);

  useListen(listeners.on_vantorix_account, (payload: unknown) => {
    announcements.current += 1;
    dispatch({ type: 'answered', reply: payload });
  });
  useListen(listeners.on_vantorix_sign_in_error, (payload: unknown) =>
    toast.error(sign_in_error_text(payload), { id: SIGN_IN_ERROR_TOAST }),
  );

  useEffect(() => {
    let live = true;
    const asked = announcements.current;
    desktop_api.account().then(
      (reply) => {
        if (!live || !answerSince(asked, reply)) return;
        const signedIn = typeof reply === 'object' && reply !== null && (reply as { signedIn?: unknown }).signedIn === true;
        if (!signedIn) void check();
      },
      () => {
        if (live) dispatch({ type: 'failed' });
      },
    );
    return () => {
      live = false;
    };
  }, [desktop_api, check, answerSince]);

  const signIn = useCallback(() => desktop_api.signIn(), [desktop_api]);
  const signOut = useCallback(() => desktop_api.signOut(), [desktop_api]);
  return { account: state.account, checking: state.checking, check, signIn, signOut };
}
