import { join_web_address, video_page_path } from '../../common/cloud/web_address';
import type { CloudVideoChange, CloudVideoStatus, Cta } from './cloud_video_status';
import { PLACES } from '../../common/platform_names';

export const TITLE_MAX = 200;
export const DESCRIPTION_MAX = 5000;
export const CTA_LABEL_MAX = 80;
export const PASSWORD_MIN = 8;

export const UNREACHABLE = 'Vantorix could not be reached';
export const SAVE_FAILED = 'Vantorix could not save that';
export const RENAME_FAILED = 'Could not rename the recording';
export const DESCRIPTION_FAILED = 'Could not save the description';
export const THUMBNAIL_FAILED = 'Could not update the thumbnail';
export const THUMBNAIL_UPDATED = 'Thumbnail updated';
export const TRASH_FAILED = 'Could not move the recording to the Trash';
export const SIGN_IN_FAILED = 'Could not open Vantorix sign-in';
export const COPY_LINK_FAILED = 'Could not copy the link';
export const CTA_PAIR_MISSING = 'Enter both a button label and URL, or clear both fields.';

/** The panel's own states beside those the core reports. */
export type PanelStatus = CloudVideoStatus | { readonly status: 'loading' } | { readonly status: 'signedOut' } | { readonly status: 'error'; readonly message: string };

/** The group of controls that waits for the core; its controls are disabled meanwhile. */
export type BusyKey = 'share' | 'permissions' | 'password' | 'cta' | 'thumbnail' | 'delete';

export interface VideoSettingsState {
  readonly status: PanelStatus;
  readonly busy: BusyKey | null;
  readonly title: string;
  readonly description: string;
  readonly password: string;
  readonly ctaLabel: string;
  readonly ctaUrl: string;
}

export type VideoSettingsAction =
  | { readonly type: 'status'; readonly status: PanelStatus }
  | { readonly type: 'busy'; readonly busy: BusyKey | null }
  | { readonly type: 'title'; readonly title: string }
  | { readonly type: 'description'; readonly description: string }
  | { readonly type: 'password'; readonly password: string }
  | { readonly type: 'cta'; readonly label: string; readonly url: string };

export function initial_video_settings(project: { readonly title: string; readonly description: string | null }): VideoSettingsState {
  return { status: { status: 'loading' }, busy: null, title: project.title, description: project.description ?? '', password: '', ctaLabel: '', ctaUrl: '' };
}

export function video_settings_reducer(state: VideoSettingsState, action: VideoSettingsAction): VideoSettingsState {
  switch (action.type) {
    case 'status': {
      const next = { ...state, status: action.status };
      if (action.status.status !== 'ready') return next;
      // Every settings answer shows the button as the web copy has it now.
      const cta = action.status.settings.cta;
      return { ...next, ctaLabel: cta?.label ?? '', ctaUrl: cta?.url ?? '' };
    }
    case 'busy':
      return { ...state, busy: action.busy };
    case 'title':
      return { ...state, title: action.title };
    case 'description':
      return { ...state, description: action.description };
    case 'password':
      return { ...state, password: action.password };
    case 'cta':
      return { ...state, ctaLabel: action.label, ctaUrl: action.url };
  }
}

/**
 * What committing a typed title or description does: put the project's text back (an empty
 * title), nothing (unchanged), or save the cleaned text.
 */
export type TextCommit = { readonly kind: 'restore' } | { readonly kind: 'unchanged' } | { readonly kind: 'save'; readonly text: string };

export function commit_title(typed: string, projectTitle: string): TextCommit {
  const title = typed.trim().slice(0, TITLE_MAX);
  if (title === '') return { kind: 'restore' };
  return title === projectTitle ? { kind: 'unchanged' } : { kind: 'save', text: title };
}

export function commit_description(typed: string, projectDescription: string): TextCommit {
  const description = typed.trim().slice(0, DESCRIPTION_MAX);
  return description === projectDescription ? { kind: 'unchanged' } : { kind: 'save', text: description };
}

/** The password can be set: at least 8 characters once trimmed; the text itself is sent as typed. */
export function password_settable(password: string): boolean {
  return password.trim().length >= PASSWORD_MIN;
}

/** The call-to-action change of the two fields, or the sentence that says why none is sent. */
export function cta_change(label: string, url: string): { readonly change: CloudVideoChange } | { readonly error: string } {
  const cta: Cta = { label: label.trim().slice(0, CTA_LABEL_MAX), url: url.trim() };
  if ((cta.label === '') !== (cta.url === '')) return { error: CTA_PAIR_MISSING };
  return { change: { kind: 'cta', cta: cta.label === '' ? null : cta } };
}

function enabled(on: boolean | undefined): string {
  return on === true ? 'enabled' : 'disabled';
}

/** The message shown once the core made a change; null for the details, which are quiet. */
export function change_message(change: CloudVideoChange): string | null {
  switch (change.kind) {
    case 'details':
      return null;
    case 'visibility':
      return change.public ? 'Sharing on' : 'Sharing off';
    case 'regenerateLink':
      return 'New link generated';
    case 'permissions':
      if (change.allowComments !== undefined) return `Comments ${enabled(change.allowComments)}`;
      if (change.allowReactions !== undefined) return `Reactions ${enabled(change.allowReactions)}`;
      return `Downloads ${enabled(change.allowDownload)}`;
    case 'password':
      return change.password === null ? 'Password removed' : 'Password set';
    case 'cta':
      return change.cta === null ? 'CTA removed' : 'CTA saved';
  }
}

/** The busy key of a change's controls. */
export function change_group(change: CloudVideoChange): BusyKey {
  switch (change.kind) {
    case 'permissions':
    case 'password':
    case 'cta':
      return change.kind;
    default:
      return 'share';
  }
}

/** A web address as people read it: without its scheme and trailing slashes. */
export function site_name(address: string | null | undefined): string | null {
  if (address === null || address === undefined || address.trim() === '') return null;
  return address.replace(/^https?:\/\//, '').replace(/\/+$/, '');
}

/** The question before moving the recording to the Trash. */
export function trash_question(title: string, hasCopy: boolean): string {
  const question = `Move “${title}” to the Trash? You can restore it from ${PLACES.trash}.`;
  return hasCopy ? `${question} The copy on Vantorix stays until you delete it there.` : question;
}

/** The web application's page of the copy, with its comments and viewers. */
export function comments_address(webUrl: string, videoId: string): string {
  return join_web_address(webUrl, video_page_path(videoId));
}

export interface AnalyticsFigure {
  readonly label: string;
  readonly value: string;
}

/** The Activity tab's figures; none of the analytics reads as zero. */
export function analytics_figures(analytics: { readonly views: number; readonly viewers: number; readonly avgPercentWatched: number; readonly completionRate: number } | null): readonly AnalyticsFigure[] {
  const figures = analytics ?? { views: 0, viewers: 0, avgPercentWatched: 0, completionRate: 0 };
  return [
    { label: 'Views', value: String(figures.views) },
    { label: 'Viewers', value: String(figures.viewers) },
    { label: 'Avg watched', value: `${figures.avgPercentWatched}%` },
    { label: 'Completion', value: `${figures.completionRate}%` },
  ];
}

export function completed_views_text(count: number): string {
  return `${count} completed view${count === 1 ? '' : 's'}`;
}
