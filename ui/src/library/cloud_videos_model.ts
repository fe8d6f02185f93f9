import { type ItemAudience, read_item_audience } from '../common/cloud/item_visibility';
import { format_duration } from '../common/format';
import { count, type Fields, non_empty_text, read_records, text } from '../common/record_values';
import { medium_date } from './library_item';

export const CLOUD_LIST_FAILED = 'Could not load your Vantorix videos';
const UNTITLED = 'Untitled recording';
const TRANSCRIPT_DONE = 'done';

/** One video of the user's cloud library that can be imported. */
export interface CloudVideoRow {
  readonly id: string;
  readonly title: string;
  readonly thumbnailUrl: string | null;
  readonly audience: ItemAudience | null;
  readonly durationMs: number;
  /** Unix ms; 0 when the backend gave none. */
  readonly createdAt: number;
  readonly transcriptStatus: string | null;
}

function read_row(record: Fields): CloudVideoRow | null {
  const id = non_empty_text(record.id);
  if (id === null) return null;
  return {
    id,
    title: non_empty_text(record.title) ?? UNTITLED,
    thumbnailUrl: non_empty_text(record.thumbnailUrl),
    audience: read_item_audience(record.audience),
    durationMs: count(record.durationMs) ?? 0,
    createdAt: count(record.createdAt) ?? 0,
    transcriptStatus: text(record.transcriptStatus),
  };
}

/** The rows of a `list_cloud_videos` reply, in its order; entries without an id are left out. */
export function read_cloud_videos(reply: unknown): readonly CloudVideoRow[] {
  return read_records(reply, read_row);
}

/**
 * The line under a row's title: the duration, the creation date and whether a transcript comes
 * with it. A video the backend gave no creation time has no date rather than the epoch's.
 */
export function cloud_video_details(row: CloudVideoRow): string {
  const parts = [format_duration(row.durationMs)];
  if (row.createdAt > 0) parts.push(medium_date(row.createdAt));
  if (row.transcriptStatus === TRANSCRIPT_DONE) parts.push('has transcript');
  return parts.join(' · ');
}

/** The "From Vantorix" tab: the list, its loading and failure, and the one import that may run. */
export interface CloudVideosState {
  /** Null until the first list has arrived. */
  readonly videos: readonly CloudVideoRow[] | null;
  readonly loading: boolean;
  readonly error: string | null;
  /** The id of the video being imported, if one is. */
  readonly importing: string | null;
  /** Raised by every load asked for; only the latest load's answer is taken. */
  readonly generation: number;
}

export const INITIAL_CLOUD_VIDEOS: CloudVideosState = { videos: null, loading: true, error: null, importing: null, generation: 0 };

export type CloudVideosAction =
  | { readonly type: 'refresh' }
  | { readonly type: 'loaded'; readonly generation: number; readonly videos: readonly CloudVideoRow[] }
  | { readonly type: 'failed'; readonly generation: number; readonly message: string }
  | { readonly type: 'importStarted'; readonly id: string }
  | { readonly type: 'importEnded' };

export function cloud_videos_reducer(state: CloudVideosState, action: CloudVideosAction): CloudVideosState {
  switch (action.type) {
    case 'refresh':
      return { ...state, loading: true, generation: state.generation + 1 };
    case 'loaded':
      if (action.generation !== state.generation) return state;
      return { ...state, videos: action.videos, loading: false, error: null };
    case 'failed':
      // The list already shown stays under the sentence: a failed refresh loses nothing.
      if (action.generation !== state.generation) return state;
      return { ...state, loading: false, error: action.message };
    case 'importStarted':
      return state.importing === null ? { ...state, importing: action.id } : state;
    case 'importEnded':
      return { ...state, importing: null };
  }
}
