import { format_size } from '../common/format';
import type { ProjectEntry } from '../common/project/project_entry';
import { hasUnsyncedChanges, type SyncTarget, UNSYNCED_LABEL } from '../common/project/sync_target';
import { count, text } from '../common/record_values';
import { type LibraryItem, medium_date } from './library_item';
import type { LibraryLocation } from '../common/library_view/library_order';
import type { LibraryView } from '../common/library_view/library_view_store';
import { PLACES } from '../common/platform_names';

const MINUTE_MS = 60_000;
const HOUR_MS = 60 * MINUTE_MS;
const DAY_MS = 24 * HOUR_MS;

/** "just now", "{n}m ago", "{n}h ago", "{n}d ago" under 30 days, else the medium date. */
export function item_time_text(at: number, now: number): string {
  const elapsed = Math.max(0, now - at);
  if (elapsed < MINUTE_MS) return 'just now';
  if (elapsed < HOUR_MS) return `${Math.floor(elapsed / MINUTE_MS)}m ago`;
  if (elapsed < DAY_MS) return `${Math.floor(elapsed / HOUR_MS)}h ago`;
  if (elapsed < 30 * DAY_MS) return `${Math.floor(elapsed / DAY_MS)}d ago`;
  return medium_date(at);
}

/** The latest "import-progress" of a project, as the library keeps it. */
export interface ImportProgress {
  readonly projectId: string;
  readonly stage: string;
  readonly file: string | null;
  readonly receivedBytes: number;
  readonly totalBytes: number;
}

export function read_import_progress(payload: unknown): ImportProgress | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { projectId, stage, file, receivedBytes, totalBytes } = payload as Record<string, unknown>;
  if (typeof projectId !== 'string' || typeof stage !== 'string') return null;
  return { projectId, stage, file: text(file), receivedBytes: count(receivedBytes) ?? 0, totalBytes: count(totalBytes) ?? 0 };
}

const DOWNLOAD_NAMES: Readonly<Record<string, string>> = { screen: 'video', camera: 'camera layer' };

export interface ImportLine {
  readonly text: string;
  /** The share of bytes done, 0 to 1, when the core counts them; null otherwise. */
  readonly fraction: number | null;
}

/** What an importing project's picture says. */
export function import_line(progress: ImportProgress | undefined): ImportLine {
  const counted = progress !== undefined && progress.totalBytes > 0;
  const fraction = counted ? Math.min(1, progress.receivedBytes / progress.totalBytes) : null;
  if (progress?.stage !== 'downloading') return { text: 'Importing…', fraction };
  const what = DOWNLOAD_NAMES[progress.file ?? ''] ?? progress.file ?? 'file';
  if (counted) return { text: `Downloading ${what} ${Math.floor((fraction ?? 0) * 100)}%`, fraction };
  return { text: `Downloading ${what} (${format_size(progress.receivedBytes)})`, fraction: null };
}

/** The line under a card's title that says what the item is. */
export function type_line(item: LibraryItem): string {
  switch (item.kind) {
    case 'video':
      return item.sizeBytes > 0 ? `Video · ${format_size(item.sizeBytes)}` : 'Video';
    case 'image': {
      const { width, height } = item.screenshot;
      return width > 0 ? `Screenshot · ${width}×${height}` : 'Screenshot';
    }
    case 'sop': {
      const steps = item.draft.stepCount;
      return `SOP · ${steps} ${steps === 1 ? 'step' : 'steps'}`;
    }
  }
}

/** Where the item is and how old it is. */
export function footer_line(item: LibraryItem, onCloud: boolean, now: number): string {
  const place = item.kind !== 'sop' && onCloud ? 'On Vantorix' : `On ${PLACES.this_computer}`;
  return `${place} · ${item_time_text(item.createdAt, now)}`;
}

export const UNSYNCED_TIP = `Edited on ${PLACES.this_computer} since Vantorix last got it. Open it and choose Update on Vantorix.`;

export interface StatusSign {
  readonly kind: 'failed' | 'unsynced' | 'transcribing';
  readonly label: string;
  readonly tip: string | null;
}

/** The one sign a video card carries: the first that applies. */
export function status_sign(project: ProjectEntry, link: SyncTarget | null): StatusSign | null {
  if (project.status === 'failed') return { kind: 'failed', label: 'Failed', tip: project.failure ?? 'Failed' };
  if (hasUnsyncedChanges(project, link)) return { kind: 'unsynced', label: UNSYNCED_LABEL, tip: UNSYNCED_TIP };
  if (project.transcriptStatus === 'pending') return { kind: 'transcribing', label: 'Transcribing', tip: null };
  return null;
}

export type ChipTone = 'neutral' | 'primary' | 'success' | 'warning' | 'danger';

export interface Chip {
  readonly label: string;
  readonly tone: ChipTone;
}

/** The chips that open a video's item menu. */
export function video_chips(project: ProjectEntry, link: SyncTarget | null, versionsOn: boolean): readonly Chip[] {
  const chips: Chip[] = [link !== null ? { label: 'On Vantorix', tone: 'primary' } : { label: `Only on ${PLACES.this_computer}`, tone: 'neutral' }];
  if (hasUnsyncedChanges(project, link)) chips.push({ label: UNSYNCED_LABEL, tone: 'warning' });
  if (project.published !== null && project.published.editRevision === project.editRevision) chips.push({ label: 'Published', tone: 'success' });
  if (project.status === 'failed') chips.push({ label: 'Failed', tone: 'danger' });
  if (project.transcriptStatus === 'done') chips.push({ label: 'Transcript', tone: 'neutral' });
  else if (project.transcriptStatus === 'pending') chips.push({ label: 'Transcribing…', tone: 'neutral' });
  const edits = project.versions.length + 1;
  if (versionsOn && edits > 1) chips.push({ label: `${edits} versions`, tone: 'neutral' });
  if (project.mode === 'screen_camera') chips.push({ label: 'Screen + camera', tone: 'neutral' });
  if (project.origin !== null) chips.push({ label: 'Imported', tone: 'neutral' });
  if (project.sizeBytes > 0) chips.push({ label: format_size(project.sizeBytes), tone: 'neutral' });
  return chips;
}

export function item_chips(item: LibraryItem, link: SyncTarget | null, versionsOn: boolean): readonly Chip[] {
  switch (item.kind) {
    case 'video':
      return video_chips(item.project, link, versionsOn);
    case 'image': {
      const chips: Chip[] = [item.uploaded ? { label: 'Uploaded', tone: 'primary' } : { label: `Only on ${PLACES.this_computer}`, tone: 'neutral' }];
      if (item.screenshot.edited) chips.push({ label: 'Annotated', tone: 'neutral' });
      if (item.sizeBytes > 0) chips.push({ label: format_size(item.sizeBytes), tone: 'neutral' });
      return chips;
    }
    case 'sop':
      return [{ label: `Draft on ${PLACES.this_computer}`, tone: 'neutral' }, ...item.draft.apps.slice(0, 3).map((app): Chip => ({ label: app, tone: 'neutral' }))];
  }
}

export interface EmptyText {
  readonly title: string;
  readonly body: string;
}

/** What an empty list says. */
export function empty_text(options: {
  readonly search: string;
  readonly view: LibraryView;
  readonly viewName: string;
  readonly location: LibraryLocation;
  readonly hasItems: boolean;
  readonly videosTab: boolean;
}): EmptyText {
  const searching = options.search.trim() !== '';
  const narrowed = searching || options.view !== 'all' || options.location !== 'all';
  if (narrowed && options.hasItems) {
    if (options.view !== 'all' && !searching) {
      return {
        title: `Nothing in ${options.viewName} yet`,
        body: 'Favorites, Archive and folders are on Vantorix: they show recordings you shared or downloaded. Organize them on the website.',
      };
    }
    return { title: 'Nothing matches', body: 'Try a different search, location or view.' };
  }
  if (options.videosTab) {
    return {
      title: 'No recordings yet',
      body: `Click New recording, or use the Vantorix icon in ${PLACES.tray}. Recordings open here when you stop.`,
    };
  }
  return {
    title: 'Nothing here yet',
    body: 'Recordings, screenshots and SOPs you capture appear here. To edit a video you already have, choose Import in the ⋯ menu or drop it here.',
  };
}

/** The body of the Move to Trash confirmation. */
export function trash_text(item: LibraryItem, link: SyncTarget | null): string {
  const restore = `You can restore it from ${PLACES.trash}.`;
  switch (item.kind) {
    case 'video': {
      const edits = item.project.versions.length + 1;
      const cloud = link !== null ? ' The copy on Vantorix stays.' : '';
      const versions = item.project.versions.length > 0 ? `\n\nIts ${edits} versions go with it.` : '';
      return `${restore}${cloud}${versions}`;
    }
    case 'image':
      return restore;
    case 'sop':
      return `The draft and its screenshots go to ${PLACES.trash}. A copy uploaded to Vantorix stays.`;
  }
}

/** "{n} item" or "{n} items". */
export function item_count_text(count: number): string {
  return `${count} ${count === 1 ? 'item' : 'items'}`;
}
