import type { SafeStorage } from '../common/safe_storage';
import { LIBRARY_LOCATIONS, LIBRARY_SORTS, type LibraryLocation, type LibrarySort } from '../common/library_view/library_order';
import { PLACES } from '../common/platform_names';

export const LIBRARY_TABS = ['all', 'videos', 'screenshots', 'sops', 'media'] as const;
export type LibraryTab = (typeof LIBRARY_TABS)[number];

export const LIBRARY_FILTERS = ['all', 'videos', 'images'] as const;
export type LibraryFilter = (typeof LIBRARY_FILTERS)[number];


export type LibraryLayout = 'grid' | 'list';

export const LOCATION_LABELS: Readonly<Record<LibraryLocation, string>> = {
  all: 'Everywhere',
  local: `On ${PLACES.this_computer}`,
  uploaded: 'On Vantorix',
};

export const SORT_LABELS: Readonly<Record<LibrarySort, string>> = {
  newest: 'Newest first',
  oldest: 'Oldest first',
  largest: 'Largest first',
  smallest: 'Smallest first',
  name: 'Name (A–Z)',
};

const VIEW_KEY = 'vantorix-library-view';
const TYPE_KEY = 'vantorix-library-type';
const LAYOUT_KEY = 'vantorix-library-layout';

/** The library's choices that outlive the window. */
export interface LibrarySettings {
  readonly tab: LibraryTab;
  readonly location: LibraryLocation;
  readonly sort: LibrarySort;
  readonly layout: LibraryLayout;
}

export const DEFAULT_LIBRARY_SETTINGS: LibrarySettings = { tab: 'all', location: 'all', sort: 'newest', layout: 'grid' };

function oneOf<T extends string>(values: readonly T[], value: unknown, fallback: T): T {
  return values.includes(value as T) ? (value as T) : fallback;
}

function parseObject(text: string | null): Readonly<Record<string, unknown>> {
  if (text === null) return {};
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  } catch {
    // A damaged value is as good as none: the defaults stand.
    return {};
  }
}

function tabOfFilter(filter: LibraryFilter): LibraryTab {
  if (filter === 'images') return 'screenshots';
  return filter === 'videos' ? 'videos' : 'all';
}

function filterOfTab(tab: LibraryTab): LibraryFilter {
  if (tab === 'screenshots') return 'images';
  return tab === 'videos' ? 'videos' : 'all';
}

/** The stored choices; every unknown or unreadable value gives its default. */
export function read_library_settings(storage: SafeStorage): LibrarySettings {
  const view = parseObject(storage.text(VIEW_KEY));
  const filter = oneOf(LIBRARY_FILTERS, view.filter, 'all');
  const storedTab = storage.text(TYPE_KEY);
  return {
    tab: storedTab === null ? tabOfFilter(filter) : oneOf(LIBRARY_TABS, storedTab, 'all'),
    location: oneOf(LIBRARY_LOCATIONS, view.location, 'all'),
    sort: oneOf(LIBRARY_SORTS, view.sort, 'newest'),
    layout: storage.text(LAYOUT_KEY) === 'list' ? 'list' : 'grid',
  };
}

/** Stores the choices; a storage that refuses is ignored. */
export function write_library_settings(storage: SafeStorage, settings: LibrarySettings): void {
  storage.write(VIEW_KEY, JSON.stringify({ filter: filterOfTab(settings.tab), location: settings.location, sort: settings.sort }));
  storage.write(TYPE_KEY, settings.tab);
  storage.write(LAYOUT_KEY, settings.layout);
}
