import type { ProjectEntry } from '../common/project/project_entry';
import { findSyncTarget } from '../common/project/sync_target';
import { project_listed_as_uploaded } from '../common/library_view/library_order';
import type { ScreenshotSummary } from '../common/screenshot_entry';
import { count, list, non_empty_text, read_records, text } from '../common/record_values';

/** A SOP draft of the library, as `list_sop_drafts` gives it. */
export interface SopDraftSummary {
  readonly id: string;
  readonly title: string;
  readonly createdAt: number;
  readonly apps: readonly string[];
  readonly stepCount: number;
  readonly cover: string | null;
  readonly dir: string;
}

interface ItemBase {
  readonly key: string;
  readonly title: string;
  readonly createdAt: number;
  readonly sizeBytes: number;
  readonly uploaded: boolean;
}

export type LibraryItem =
  | (ItemBase & { readonly kind: 'video'; readonly project: ProjectEntry })
  | (ItemBase & { readonly kind: 'image'; readonly screenshot: ScreenshotSummary })
  | (ItemBase & { readonly kind: 'sop'; readonly draft: SopDraftSummary });

export type LibraryItemKind = LibraryItem['kind'];

function number(value: unknown): number {
  return count(value) ?? 0;
}

/** The drafts of a `list_sop_drafts` reply; entries without an id are left out. */
export function read_sop_drafts(reply: unknown): readonly SopDraftSummary[] {
  return read_records(reply, (draft) => {
    const id = non_empty_text(draft.id);
    if (id === null) return null;
    return {
      id,
      title: text(draft.title) ?? '',
      createdAt: number(draft.createdAt),
      apps: list(draft.apps).filter((app): app is string => typeof app === 'string'),
      stepCount: number(draft.stepCount),
      cover: non_empty_text(draft.cover),
      dir: text(draft.dir) ?? '',
    };
  });
}

export function video_item(project: ProjectEntry): LibraryItem {
  return {
    kind: 'video',
    key: `video:${project.id}`,
    title: project.title,
    createdAt: project.createdAt,
    sizeBytes: project.sizeBytes,
    uploaded: project_listed_as_uploaded(project),
    project,
  };
}

export function image_item(screenshot: ScreenshotSummary): LibraryItem {
  return {
    kind: 'image',
    key: `image:${screenshot.path}`,
    title: screenshot.title,
    createdAt: screenshot.createdAt,
    sizeBytes: screenshot.sizeBytes,
    uploaded: screenshot.shareUrl !== null,
    screenshot,
  };
}

export function sop_item(draft: SopDraftSummary, title: string): LibraryItem {
  return { kind: 'sop', key: `sop:${draft.id}`, title, createdAt: draft.createdAt, sizeBytes: 0, uploaded: false, draft };
}

const MEDIUM_DATE = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium' });
const MEDIUM_DATE_TIME = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' });

/** The date in the medium style of the user's locale. */
export function medium_date(at: number): string {
  return MEDIUM_DATE.format(new Date(at));
}

/** A SOP draft's own title, else one made from its applications and its time. */
export function sop_draft_title(draft: SopDraftSummary): string {
  const own = draft.title.trim();
  if (own !== '') return own;
  const when = MEDIUM_DATE_TIME.format(new Date(draft.createdAt));
  const apps = draft.apps.slice(0, 2).join(' and ');
  return apps === '' ? `SOP, ${when}` : `${apps} SOP, ${when}`;
}

export interface LibraryLists {
  readonly projects: readonly ProjectEntry[];
  readonly screenshots: readonly ScreenshotSummary[];
  readonly sops: readonly SopDraftSummary[];
}

/** Videos, then screenshots, then SOP drafts (only with SOPs on). */
export function library_items(lists: LibraryLists, options: { readonly sopsOn: boolean }): readonly LibraryItem[] {
  return [
    ...lists.projects.map(video_item),
    ...lists.screenshots.map(image_item),
    ...(options.sopsOn ? lists.sops.map((draft) => sop_item(draft, sop_draft_title(draft))) : []),
  ];
}

/** Whether a video item is linked to the web application (its cloud link, or a cloud copy at all). */
export function item_on_cloud(item: LibraryItem, webUrl: string | null): boolean {
  if (item.kind !== 'video') return item.uploaded;
  return findSyncTarget(item.project, webUrl) !== null || item.project.cloud !== null;
}
