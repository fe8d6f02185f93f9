import { useEffect, useState, useSyncExternalStore } from 'react';
import { toast } from '../../common/ui/toast';
import { useListen } from '../../common/use_listen';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { read_agent_edit, type ReviewBackend, ReviewSession } from './review_session';
import type { ReviewState } from './review_state';

export interface OpenReview {
  readonly session: ReviewSession;
  readonly state: ReviewState;
  /** The text shown instead of the screen when the draft cannot be opened; null otherwise. */
  readonly openError: string | null;
  readonly opened: boolean;
}

/** One review session for a draft id, wired to the core's draft store, its events and the toasts. */
export function useReviewSession(draftId: string): OpenReview {
  const { desktop_api, listeners } = useWindowServices();
  const navigate = useNavigate();
  const [session] = useState(() => {
    const backend: ReviewBackend = {
      load: () => desktop_api.getSopDraft(draftId) as ReturnType<ReviewBackend['load']>,
      save: (document, baseRevision, overwrite) => desktop_api.saveSopDocument(draftId, document, baseRevision, overwrite),
      remove: () => desktop_api.deleteSopDraft(draftId),
    };
    return new ReviewSession(
      backend,
      {
        error: (text) => void toast.error(text),
        told: (title, description) => void toast(title, description === undefined ? undefined : { description }),
        gone: () => navigate({ name: 'sops' }),
      },
      undefined,
      navigator.language,
    );
  });
  const state = useSyncExternalStore(
    (listener) => session.subscribe(listener),
    () => session.state,
  );
  const [openError, setOpenError] = useState<string | null>(null);
  const [opened, setOpened] = useState(false);

  useEffect(() => {
    let live = true;
    void session.open().then((error) => {
      if (!live) return;
      setOpenError(error);
      setOpened(true);
    });
    return () => {
      live = false;
      // Leaving saves what is pending; its failure has nowhere to be shown any more.
      void session.close();
    };
  }, [session]);

  useListen(listeners.on_sop_edited, (payload) => {
    const edit = read_agent_edit(payload);
    if (edit !== null && edit.sopId === draftId) session.agent_edited(edit);
  });

  return { session, state, openError, opened };
}
