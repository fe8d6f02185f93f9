import type { ProjectEntry } from '../project/project_entry';

/** The locations and orders of the library window, shared by its screen and by the agents' listing. */

export const LIBRARY_LOCATIONS = ['all', 'local', 'uploaded'] as const;
export type LibraryLocation = (typeof LIBRARY_LOCATIONS)[number];

export const LIBRARY_SORTS = ['newest', 'oldest', 'largest', 'smallest', 'name'] as const;
export type LibrarySort = (typeof LIBRARY_SORTS)[number];

/** A project counts as uploaded with a cloud copy of its own or when it was imported from the cloud. */
export function project_listed_as_uploaded(project: Pick<ProjectEntry, 'cloud' | 'origin'>): boolean {
  return project.cloud !== null || (project.origin?.kind === 'cloud' && project.origin.videoId !== null);
}

/** What ordering and locating need of an item of the library. */
export interface OrderedItem {
  readonly title: string;
  readonly createdAt: number;
  readonly sizeBytes: number;
  readonly uploaded: boolean;
}

export function matches_location(item: Pick<OrderedItem, 'uploaded'>, location: LibraryLocation): boolean {
  if (location === 'uploaded') return item.uploaded;
  if (location === 'local') return !item.uploaded;
  return true;
}

/** A locale-aware title comparison, numeric and blind to case and accents; lower-cased text without Intl. */
export function title_comparison(): (a: string, b: string) => number {
  if (typeof Intl !== 'undefined' && typeof Intl.Collator === 'function') {
    const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });
    return (a, b) => collator.compare(a, b);
  }
  return (a, b) => {
    const left = a.toLowerCase();
    const right = b.toLowerCase();
    return left < right ? -1 : left > right ? 1 : 0;
  };
}

type Compare<T> = (a: T, b: T) => number;

function then<T>(first: Compare<T>, second: Compare<T>): Compare<T> {
  return (a, b) => first(a, b) || second(a, b);
}

/** The comparison of a sort order, tie-breaks included. */
export function sort_comparison<T extends OrderedItem>(sort: LibrarySort, compareTitles = title_comparison()): Compare<T> {
  const byTitle: Compare<T> = (a, b) => compareTitles(a.title, b.title);
  const newest = then<T>((a, b) => b.createdAt - a.createdAt, byTitle);
  switch (sort) {
    case 'newest':
      return newest;
    case 'oldest':
      return then<T>((a, b) => a.createdAt - b.createdAt, byTitle);
    case 'largest':
      return then<T>((a, b) => b.sizeBytes - a.sizeBytes, newest);
    case 'smallest':
      return then<T>((a, b) => a.sizeBytes - b.sizeBytes, newest);
    case 'name':
      return then(byTitle, newest);
  }
}
