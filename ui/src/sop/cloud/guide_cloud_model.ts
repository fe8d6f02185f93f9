import { is_record } from '../../common/guide/capture_event';
import {
  type CloudGuideAccess,
  FIRST_VERSION_SHARED,
  guide_share_url,
  LINK_IS_ON,
  next_version_label,
  ONLY_YOU,
  publish_state_text,
  read_cloud_guide_access,
} from '../../common/guide/cloud_guide';

export type GuideAccess = CloudGuideAccess['access'];

const finite_or = <T,>(value: unknown, fallback: T): number | T => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

/** A cloud guide's status as the share and publish dialogs read it. */
export type GuideCloudStatus = CloudGuideAccess;

/** The backend's guide record read defensively, named by `sopId` when the record does not say. */
export function read_guide_status(reply: unknown, sopId: string): GuideCloudStatus {
  const value = is_record(reply) ? reply : {};
  return read_cloud_guide_access({ ...value, _id: typeof value._id === 'string' ? value._id : sopId }) as GuideCloudStatus;
}

/** Published, and the draft moved on since. */
export function has_unpublished_changes(status: GuideCloudStatus): boolean {
  return status.publishedVersion !== null && status.publishedRevision !== status.revision;
}

/** The line of a draft's cloud copy: not published, or its live version and whether changes wait. */
export function publish_status_text(status: GuideCloudStatus, localChanges: boolean): string {
  return publish_state_text(status.publishedVersion, status.publishedRevision !== status.revision || localChanges);
}

/** The share link on the web application, or empty without a token. */
export function share_link(origin: string, status: Pick<GuideCloudStatus, 'shareToken'>): string {
  return guide_share_url(origin, status.shareToken);
}

export const ACCESS_CHOICES: readonly { readonly access: GuideAccess; readonly title: string; readonly description: (hasPassword: boolean) => string }[] = [
  { access: 'private', title: 'Private', description: () => 'Only you, signed in.' },
  { access: 'link', title: 'Anyone with the link', description: () => 'No sign-in needed. The link is hard to guess.' },
  {
    access: 'password',
    title: 'Anyone with the link and password',
    description: (hasPassword) => (hasPassword ? 'Viewers enter the password once per 12 hours.' : 'Set a password below first.'),
  },
];

/** The toast once the access level changed. */
export function access_toast(access: GuideAccess, status: Pick<GuideCloudStatus, 'publishedVersion'>): string {
  if (access === 'private') return ONLY_YOU;
  return status.publishedVersion !== null ? LINK_IS_ON : FIRST_VERSION_SHARED;
}

export const PASSWORD_MIN = 8;
export const PASSWORD_MAX = 128;
export const CHANGE_NOTE_MAX = 500;
export const ACTION_FAILED = "That didn't work. Try again.";
export const PUBLISH_FAILED = 'The guide could not be published.';
export const RESTORE_FAILED = 'The version could not be restored.';
const PUBLISH_CONFLICT = 'This guide was changed on Vantorix after your last upload. Update on Vantorix to replace those changes, or publish it from the website.';

/** The dialog's title: the version a publish makes. */
export function publish_title(status: Pick<GuideCloudStatus, 'publishedVersion'>): string {
  return `Publish ${next_version_label(status.publishedVersion)}`;
}

/** A failed publish's sentence: another copy's change named as such, else the backend's text or the fallback. */
export function publish_failure_text(text: string): string {
  if (/changed in another tab|SOP_CONFLICT/i.test(text)) return PUBLISH_CONFLICT;
  return text.trim() === '' ? PUBLISH_FAILED : text;
}

/** The share dialog's warning when the checks found possible sensitive areas. */
export function sensitive_warning(problems: readonly { readonly message: string }[]): string | null {
  const count = problems.filter((problem) => problem.message.includes('sensitive')).length;
  if (count === 0) return null;
  return `${count} ${count === 1 ? 'step has' : 'steps have'} possible sensitive info to review before sharing.`;
}

/** Viewer statistics of a shared guide, as the share dialog shows them. */
export interface ViewerStats {
  readonly views: number;
  readonly people: number;
  readonly finishedPercent: number;
  /** One bar per step: its tooltip and its height in percent. */
  readonly bars: readonly { readonly label: string; readonly heightPercent: number }[];
}

export function viewer_stats(insights: unknown): ViewerStats | null {
  if (!is_record(insights)) return null;
  const views = finite_or(insights.viewCount, 0);
  if (views <= 0) return null;
  const people = finite_or(insights.uniqueViewers, 0);
  const finished = finite_or(insights.completedViewers, 0);
  const reached = Array.isArray(insights.reachedByStep) ? insights.reachedByStep.map((count) => finite_or(count, 0)) : [];
  return {
    views,
    people,
    finishedPercent: people > 0 ? Math.round((finished / people) * 100) : 0,
    bars: reached.length > 1 ? reached.map((count, i) => ({ label: `Step ${i + 1}: ${count}`, heightPercent: Math.max(4, (count / Math.max(1, people)) * 100) })) : [],
  };
}

/** The categories of all guides for suggestions: trimmed, blanks dropped, one per spelling ignoring case (the first met), sorted. */
export function category_suggestions(guides: unknown, locale?: string): string[] {
  if (!Array.isArray(guides)) return [];
  const seen = new Map<string, string>();
  for (const guide of guides) {
    const category = is_record(guide) && typeof guide.category === 'string' ? guide.category.trim() : '';
    const key = category.toLocaleLowerCase(locale);
    if (category !== '' && !seen.has(key)) seen.set(key, category);
  }
  return [...seen.values()].sort((a, b) => a.localeCompare(b, locale));
}

/** One published version in the history list. */
export interface GuideVersionEntry {
  readonly number: number;
  readonly publishedAt: number;
  readonly changeNote: string;
  readonly stepCount: number;
}

export function read_guide_versions(reply: unknown): GuideVersionEntry[] {
  if (!Array.isArray(reply)) return [];
  return reply.flatMap((entry): GuideVersionEntry[] => {
    if (!is_record(entry) || typeof entry.number !== 'number') return [];
    return [{
      number: entry.number,
      publishedAt: finite_or(entry.publishedAt, 0),
      changeNote: typeof entry.changeNote === 'string' ? entry.changeNote : '',
      stepCount: finite_or(entry.stepCount, 0),
    }];
  });
}

/** The history line under a version's number: its note (or "No change note") and its step count. */
export function version_line(entry: GuideVersionEntry): string {
  return `${entry.changeNote.trim() === '' ? 'No change note' : entry.changeNote} · ${entry.stepCount} steps`;
}

/** The unpublished-changes banner's sentence; viewers of a shared guide still see the live version. */
export function unpublished_banner(status: GuideCloudStatus): string {
  return `Unpublished changes${status.access === 'private' ? '' : `: viewers still see v${status.publishedVersion ?? 0}`}.`;
}

/** Asset id → address of a guide record, only text addresses kept. */
export function read_asset_urls(value: unknown): Record<string, string> {
  if (!is_record(value)) return {};
  return Object.fromEntries(Object.entries(value).filter((entry): entry is [string, string] => typeof entry[1] === 'string'));
}
