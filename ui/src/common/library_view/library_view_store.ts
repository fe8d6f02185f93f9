/** A cloud folder of the workspace. */
export interface CloudFolder {
  readonly id: string;
  readonly name: string;
}

/** A cloud video's place in the workspace. */
export interface CloudRow {
  readonly favorite: boolean;
  readonly archived: boolean;
  readonly folderId: string | null;
}

/** The library's cloud part: the workspace's folders and where each cloud video sits. */
export interface CloudLibrary {
  readonly folders: readonly CloudFolder[];
  readonly rows: Readonly<Record<string, CloudRow>>;
}

/** "all", "favorites", "archive", or "folder:" and a folder id. */
export type LibraryView = string;

export interface LibraryViewState {
  readonly view: LibraryView;
  readonly search: string;
  /** The number of items the library shows, once it knows. */
  readonly count: number | null;
  readonly cloud: CloudLibrary | null;
}

export const INITIAL_LIBRARY_VIEW: LibraryViewState = { view: 'all', search: '', count: null, cloud: null };

/**
 * The state after a patch: unchanged (the same object) when the patch changes nothing; a patch
 * that takes the cloud part away also returns the view to "all".
 */
export function merge_library_view(state: LibraryViewState, patch: Partial<LibraryViewState>): LibraryViewState {
  const next: LibraryViewState = { ...state, ...patch };
  const dropsCloud = 'cloud' in patch && next.cloud === null;
  const merged = dropsCloud ? { ...next, view: 'all' } : next;
  const keys = Object.keys(merged) as (keyof LibraryViewState)[];
  return keys.every((key) => Object.is(merged[key], state[key])) ? state : merged;
}

/**
 * The library's view state shared by the sidebar, the search field and the library screen: which
 * view is chosen, the search text, the item count and the cloud part. One per main window; page
 * thread only.
 */
export class LibraryViewStore {
  private state: LibraryViewState = INITIAL_LIBRARY_VIEW;
  private readonly readers = new Set<() => void>();

  current(): LibraryViewState {
    return this.state;
  }

  subscribe(onChange: () => void): () => void {
    const reader = () => onChange();
    this.readers.add(reader);
    return () => this.readers.delete(reader);
  }

  /** Merges the patch; every change is announced to the store's readers. */
  set_library_view(patch: Partial<LibraryViewState>): void {
    const next = merge_library_view(this.state, patch);
    if (next === this.state) return;
    this.state = next;
    for (const reader of [...this.readers]) reader();
  }
}

function text(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

/** The cloud part of the backend's workspace answer; null for none. */
export function cloud_library_from_workspace(workspace: unknown): CloudLibrary | null {
  if (typeof workspace !== 'object' || workspace === null) return null;
  const { folders, organization } = workspace as { folders?: unknown; organization?: unknown };
  const cloudFolders: CloudFolder[] = [];
  for (const folder of Array.isArray(folders) ? folders : []) {
    const id = text((folder as { _id?: unknown } | null)?._id);
    const name = text((folder as { name?: unknown } | null)?.name);
    if (id !== null && name !== null) cloudFolders.push({ id, name });
  }
  const rows: Record<string, CloudRow> = {};
  for (const row of Array.isArray(organization) ? organization : []) {
    if (typeof row !== 'object' || row === null) continue;
    const { videoId, favorite, archivedAt, folderId } = row as Record<string, unknown>;
    if (typeof videoId !== 'string') continue;
    rows[videoId] = {
      favorite: favorite === true,
      archived: archivedAt !== undefined && archivedAt !== null,
      folderId: text(folderId),
    };
  }
  return { folders: cloudFolders, rows };
}
