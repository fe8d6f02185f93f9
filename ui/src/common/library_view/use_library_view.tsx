import { createContext, type ReactNode, useContext, useSyncExternalStore } from 'react';
import type { LibraryViewState, LibraryViewStore } from './library_view_store';

const LibraryViewContext = createContext<LibraryViewStore | null>(null);

/** Provides the main window's library view store. */
export function LibraryViewProvider({ store, children }: { readonly store: LibraryViewStore; readonly children: ReactNode }) {
  return <LibraryViewContext.Provider value={store}>{children}</LibraryViewContext.Provider>;
}

export function useLibraryViewStore(): LibraryViewStore {
  const store = useContext(LibraryViewContext);
  if (store === null) throw new Error('useLibraryViewStore is used outside the LibraryViewProvider');
  return store;
}

/** The current library view state, drawn again on every change. */
export function useLibraryView(): LibraryViewState {
  const store = useLibraryViewStore();
  return useSyncExternalStore(
    (onChange) => store.subscribe(onChange),
    () => store.current(),
  );
}
