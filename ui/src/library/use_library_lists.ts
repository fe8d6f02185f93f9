import { useCallback, useEffect, useReducer } from 'react';
import { read_project_entries } from '../common/project/project_entry';
import { useListen } from '../common/use_listen';
import { useWindowServices } from '../desktop/window_context';
import { read_screenshots } from '../common/screenshot_entry';
import { read_sop_drafts } from './library_item';
import { INITIAL_LIBRARY_LISTS, library_lists_reducer, type LibraryListsState } from './library_lists_model';
import { read_import_progress } from './library_texts';

/**
 * The library's three lists, read on opening and again on focus and on every event that changes
 * them; the imports followed by their progress events. `reload` reads the lists again.
 */
export function useLibraryLists(): { readonly lists: LibraryListsState; readonly reload: () => void } {
  const { desktop_api, listeners } = useWindowServices();
  const [lists, dispatch] = useReducer(library_lists_reducer, INITIAL_LIBRARY_LISTS);
  const reload = useCallback(() => dispatch({ type: 'reload' }), []);
  const { generation } = lists;

  useEffect(() => {
    // Screenshots and SOP drafts that cannot be listed show nothing of theirs, without a message.
    const none = () => [];
    void Promise.all([
      desktop_api.listProjects().then(read_project_entries, () => null),
      desktop_api.listScreenshots().then(read_screenshots, none),
      desktop_api.listSopDrafts().then(read_sop_drafts, none),
    ]).then(([projects, screenshots, sops]) => dispatch({ type: 'loaded', generation, projects, screenshots, sops }));
  }, [desktop_api, generation]);

  useEffect(() => {
    window.addEventListener('focus', reload);
    return () => window.removeEventListener('focus', reload);
  }, [reload]);

  useListen(listeners.on_sop_edited, reload);
  useListen(listeners.on_import_started, reload);
  useListen(listeners.on_project_renamed, reload);
  useListen(listeners.on_screenshots_changed, reload);
  useListen(listeners.on_import_progress, (payload: unknown) => {
    const progress = read_import_progress(payload);
    if (progress !== null) dispatch({ type: 'progress', progress });
  });

  return { lists, reload };
}
