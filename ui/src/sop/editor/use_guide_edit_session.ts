import { useEffect, useState, useSyncExternalStore } from 'react';
import { toast } from '../../common/ui/toast';
import { type Listen, useListen } from '../../common/use_listen';
import { GuideEditSession } from './editor_session';
import type { EditorState } from './editor_state';
import type { ExternalChange, LatestGuide, SopEditorBackend } from './sop_editor_backend';

export interface GuideEditWiring {
  readonly backend: SopEditorBackend;
  readonly initial: LatestGuide;
  /** Listens to the changes others save to the same guide. */
  readonly changes?: Listen<[ExternalChange]> | undefined;
  /** The guide is gone: the screen leaves. */
  readonly onGone: () => void;
}

// A guide nobody else writes: nothing to listen to.
const NO_CHANGES: Listen<[ExternalChange]> = () => Promise.resolve(() => undefined);

/** One editing session for the life of the editor: started once, told the changes of others, saved when it closes. */
export function useGuideEditSession({ backend, initial, changes, onGone }: GuideEditWiring): { readonly session: GuideEditSession; readonly state: EditorState } {
  const [session] = useState(
    () =>
      new GuideEditSession(backend, {
        error: (text) => void toast.error(text),
        told: (title, description) => void toast(title, description === undefined ? undefined : { description }),
        gone: onGone,
      }, initial),
  );
  const state = useSyncExternalStore(
    (listener) => session.subscribe(listener),
    () => session.state,
  );
  useEffect(() => {
    session.start();
    return () => {
      // Leaving saves what is pending; its failure has nowhere to be shown any more.
      void session.close();
    };
  }, [session]);
  useListen(changes ?? NO_CHANGES, (change) => session.changed_elsewhere(change));
  return { session, state };
}
