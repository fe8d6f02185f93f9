import {
  LIBRARY_LOCATIONS,
  LIBRARY_SORTS,
  type LibraryLocation,
  type LibrarySort,
  matches_location,
  type OrderedItem,
  project_listed_as_uploaded,
  sort_comparison,
} from '../../common/library_view/library_order';
import { read_project_entries } from '../../common/project/project_entry';
import { read_screenshots } from '../../common/screenshot_entry';
import { code_point_count } from '../../edit_model/state/edit_values';
import type { LibraryHost } from '../hosts/library_host';
import { screenshot_summary, video_summary } from './agent_records';

export const LIST_TYPES = ['all', 'videos', 'images'] as const;
export type ListType = (typeof LIST_TYPES)[number];

export const MAX_LIST_LIMIT = 500;
export const MAX_QUERY_CHARS = 200;

export interface ListOptions {
  readonly type: ListType;
  readonly location: LibraryLocation;
  readonly sort: LibrarySort;
  readonly limit: number | null;
  readonly query: string | null;
}

const absent = (value: unknown) => value === undefined || value === null;

function one_of<const T extends string>(name: string, value: unknown, allowed: readonly T[], fallback: T): T {
  if (absent(value)) return fallback;
  if (typeof value === 'string' && (allowed as readonly string[]).includes(value)) return value as T;
  throw new Error(`${name} must be one of ${allowed.join(', ')}.`);
}

/** The listing's options from a tool's arguments, or the sentence of the first one that is wrong. */
export function read_list_options(args: Readonly<Record<string, unknown>>, type: ListType | null): ListOptions {
  const options = {
    type: type ?? one_of('type', args.type, LIST_TYPES, 'videos'),
    location: one_of('location', args.location, LIBRARY_LOCATIONS, 'all'),
    sort: one_of('sort', args.sort, LIBRARY_SORTS, 'newest'),
  };
  const { limit, query } = args;
  if (!absent(limit) && (typeof limit !== 'number' || !Number.isInteger(limit) || limit < 1 || limit > MAX_LIST_LIMIT)) {
    throw new Error(`limit must be a whole number from 1 to ${MAX_LIST_LIMIT}.`);
  }
  if (!absent(query) && typeof query !== 'string') throw new Error('query must be a string.');
  if (typeof query === 'string' && code_point_count(query) > MAX_QUERY_CHARS) throw new Error(`query can be up to ${MAX_QUERY_CHARS} characters.`);
  const trimmed = typeof query === 'string' ? query.trim() : '';
  return { ...options, limit: typeof limit === 'number' ? limit : null, query: trimmed === '' ? null : trimmed };
}

interface ListedEntry extends OrderedItem {
  readonly kind: 'video' | 'image';
  readonly summary: () => unknown;
}

/** The library as its window lists it, narrowed and ordered by the options, as summaries. */
export async function list_library(host: Pick<LibraryHost, 'listProjects' | 'listScreenshots'>, options: ListOptions): Promise<unknown[]> {
  // Both listings are asked at once: the core reads the projects and the screenshots side by side.
  const [projects, shots] = await Promise.all([
    options.type === 'images' ? [] : host.listProjects().then((list) => read_project_entries(list).filter((project) => project.status !== 'recording')),
    options.type === 'videos' ? [] : host.listScreenshots().then(read_screenshots),
  ]);
  const entries: ListedEntry[] = [
    ...projects.map((project) => ({
      kind: 'video' as const,
      title: project.title,
      createdAt: project.createdAt,
      sizeBytes: project.sizeBytes,
      uploaded: project_listed_as_uploaded(project),
      summary: () => video_summary(project),
    })),
    ...shots.map((shot) => ({
      kind: 'image' as const,
      title: shot.title,
      createdAt: shot.createdAt,
      sizeBytes: shot.sizeBytes,
      uploaded: shot.shareUrl !== null,
      summary: () => screenshot_summary(shot),
    })),
  ];
  const needle = options.query?.toLocaleLowerCase() ?? null;
  const kept = entries
    .filter((entry) => needle === null || entry.title.toLocaleLowerCase().includes(needle))
    .filter((entry) => options.type === 'all' || entry.kind === (options.type === 'videos' ? 'video' : 'image'))
    .filter((entry) => matches_location(entry, options.location))
    .sort(sort_comparison<ListedEntry>(options.sort));
  return kept.slice(0, options.limit ?? kept.length).map((entry) => entry.summary());
}
