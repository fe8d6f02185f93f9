import { useCallback, useEffect, useRef } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';

const SEEN_AFTER_MS = 4000;

/**
 * Marks a new submission seen 4 s after it is first drawn: each id once per page, and a failed
 * mark is left for the next visit (the list draws it as new again). Gives the function an item
 * calls when it appears.
 */
export function useSeenMarks(): (submissionId: string) => void {
  const client = useBackendClient();
  const asked = useRef(new Set<string>());
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending) clearTimeout(timer);
      pending.clear();
    };
  }, []);
  return useCallback(
    (submissionId: string) => {
      if (asked.current.has(submissionId)) return;
      asked.current.add(submissionId);
      const timer = setTimeout(() => {
        timers.current.delete(timer);
        client.mutation('recordingLinks:markSeen', { submissionIds: [submissionId] }).catch(() => undefined);
      }, SEEN_AFTER_MS);
      timers.current.add(timer);
    },
    [client],
  );
}
