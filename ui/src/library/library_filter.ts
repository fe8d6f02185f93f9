import type { CloudLibrary, LibraryView } from '../common/library_view/library_view_store';
import type { LibraryItem } from './library_item';
import { type LibraryLocation, type LibrarySort, matches_location, sort_comparison } from '../common/library_view/library_order';
import type { LibraryTab } from './library_settings';

/** The cloud video id an item is organised by on the web application, if any. */
function cloudVideoId(item: LibraryItem): string | null {
  if (item.kind !== 'video') return null;
  const { project } = item;
  if (project.origin?.kind === 'cloud' && project.origin.videoId !== null) return project.origin.videoId;
  return project.cloud?.videoId ?? null;
}

/** Whether an item belongs to a sidebar view; screenshots and SOP drafts only to "all". */
export function in_view(item: LibraryItem, view: LibraryView, cloud: CloudLibrary | null): boolean {
  const id = cloudVideoId(item);
  const row = id === null ? undefined : cloud?.rows[id];
  const archived = row?.archived === true;
  if (view === 'all') return !archived;
  if (item.kind !== 'video' || row === undefined) return false;
  if (view === 'archive') return archived;
  if (archived) return false;
  if (view === 'favorites') return row.favorite;
  if (view.startsWith('folder:')) return row.folderId === view.slice('folder:'.length);
  return false;
}

/** Whether an item matches the search: its title, and a SOP draft's applications too. */
export function matches_search(item: LibraryItem, search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (needle === '') return true;
  const haystack = item.kind === 'sop' ? `${item.title} ${item.draft.apps.join(' ')}` : item.title;
  return haystack.toLowerCase().includes(needle);
}

export interface LibraryQuery {
  readonly tab: LibraryTab;
  readonly view: LibraryView;
  readonly cloud: CloudLibrary | null;
  readonly search: string;
  readonly location: LibraryLocation;
  readonly sort: LibrarySort;
}

export interface LibraryShown {
  /** The items of the all and videos tabs, filtered and sorted; on other tabs their kind's items in the view and search. */
  readonly items: readonly LibraryItem[];
  /** Items of the "all" view before search and tabs: the sidebar's count. */
  readonly allViewCount: number;
  /** The counts shown beside the tab labels. */
  readonly tabCounts: { readonly videos: number; readonly screenshots: number; readonly sops: number };
}

const TAB_KIND = { screenshots: 'image', sops: 'sop' } as const;

/** What the library shows for a query over its items. */
export function shown_items(all: readonly LibraryItem[], query: LibraryQuery): LibraryShown {
  const inView = all.filter((item) => in_view(item, query.view, query.cloud));
  const searched = inView.filter((item) => matches_search(item, query.search));
  const located = searched.filter((item) => matches_location(item, query.location));
  const ofKind = (kind: LibraryItem['kind'], items: readonly LibraryItem[]) => items.filter((item) => item.kind === kind);

  let items: readonly LibraryItem[];
  if (query.tab === 'all' || query.tab === 'videos') {
    const typed = query.tab === 'videos' ? ofKind('video', located) : located;
    items = [...typed].sort(sort_comparison<LibraryItem>(query.sort));
  } else if (query.tab === 'media') {
    items = [];
  } else {
    items = ofKind(TAB_KIND[query.tab], searched);
  }
  return {
    items,
    allViewCount: all.filter((item) => in_view(item, 'all', query.cloud)).length,
    tabCounts: {
      videos: ofKind('video', located).length,
      screenshots: ofKind('image', searched).length,
      sops: ofKind('sop', searched).length,
    },
  };
}

/** The screen's heading for a sidebar view. */
export function view_heading(view: LibraryView, cloud: CloudLibrary | null): string {
  if (view === 'favorites') return 'Favorites';
  if (view === 'archive') return 'Archive';
  if (view.startsWith('folder:')) {
    const id = view.slice('folder:'.length);
    return cloud?.folders.find((folder) => folder.id === id)?.name ?? 'Folder';
  }
  return 'Library';
}
