import type { CloudLibrary, LibraryView } from '../../common/library_view/library_view_store';

export type LibraryViewIcon = 'all' | 'favorites' | 'archive' | 'folder';

export interface LibraryViewEntry {
  readonly id: LibraryView;
  readonly label: string;
  readonly icon: LibraryViewIcon;
  readonly count: number | null;
}

/** "All items" with the count when known; with a cloud part also the favourites, the archive and each folder. */
export function library_view_entries(count: number | null, cloud: CloudLibrary | null): readonly LibraryViewEntry[] {
  const all: LibraryViewEntry = { id: 'all', label: 'All items', icon: 'all', count };
  if (cloud === null) return [all];
  return [
    all,
    { id: 'favorites', label: 'Favorites', icon: 'favorites', count: null },
    { id: 'archive', label: 'Archive', icon: 'archive', count: null },
    ...cloud.folders.map((folder): LibraryViewEntry => ({ id: `folder:${folder.id}`, label: folder.name, icon: 'folder', count: null })),
  ];
}

export const NEW_FOLDER_ON = 'A folder on Vantorix';
export const NEW_FOLDER_OFF = 'Folders are on Vantorix: sign in to make one';

/** Whether "New folder" works, and its tooltip. */
export function new_folder_action(signedIn: boolean, cloud: CloudLibrary | null): { readonly enabled: boolean; readonly title: string } {
  const enabled = signedIn && cloud !== null;
  return { enabled, title: enabled ? NEW_FOLDER_ON : NEW_FOLDER_OFF };
}
