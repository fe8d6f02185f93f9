import { type Account, active_organization, active_organization_name, has_organizations } from '../../common/cloud/account';
import type { CloudStatus } from '../../common/cloud/cloud_context';
import { is_other_tenant, tenant_place_name } from '../../common/cloud/tenant';
import type { ProjectEntry } from '../../common/project/project_entry';
import type { UploadProgress } from './upload_progress';
import { PLACES } from '../../common/platform_names';

export const SHARE_TITLE_MAX = 200;
export const SHARED = 'Shared on Vantorix';
export const UPLOAD_FAILED = 'The upload failed';
export const OPEN_FAILED = 'Could not open the link';
export const SHARE_TEXTS = {
  heading: 'Share on Vantorix',
  intro: `Uploads only the published video. Your recording and edits stay on ${PLACES.this_computer}.`,
  publishedBox: 'Published video',
  stalePublished: 'You have edited since publishing. Publish again to share the latest edits, or share this version.',
  currentCopy: 'This version is on Vantorix',
  earlierCopy: 'An earlier version is on Vantorix',
  linkCopied: 'Link copied',
  copyFailed: 'Copy failed. Select the link and copy it instead.',
  signInToUpload: 'Sign in to Vantorix to upload.',
  titleLabel: 'Title',
  makePublic: 'Create a share link',
  makePublicNote: 'Anyone with the link can watch. Off keeps it private in your library.',
  makePublicInOrganization: ' In an organization it starts as Only me; share it with teammates afterwards.',
  upload: 'Upload to Vantorix',
  uploadAgain: 'Upload again',
} as const;

/** The dialog's own state: the form, the upload that runs and what it last reported. */
export interface ShareDialogState {
  readonly open: boolean;
  readonly title: string;
  /** Kept from one opening to the next. */
  readonly makePublic: boolean;
  readonly uploading: boolean;
  readonly progress: UploadProgress | null;
  readonly error: string | null;
}

export type ShareDialogAction =
  | { readonly type: 'opened'; readonly title: string }
  | { readonly type: 'closed' }
  | { readonly type: 'titleChanged'; readonly title: string }
  | { readonly type: 'makePublicChanged'; readonly makePublic: boolean }
  | { readonly type: 'started' }
  | { readonly type: 'progressed'; readonly progress: UploadProgress }
  | { readonly type: 'finished' }
  | { readonly type: 'failed'; readonly message: string };

export const INITIAL_SHARE_DIALOG: ShareDialogState = { open: false, title: '', makePublic: true, uploading: false, progress: null, error: null };

export function share_dialog_reducer(state: ShareDialogState, action: ShareDialogAction): ShareDialogState {
  switch (action.type) {
    case 'opened':
      return state.open ? state : { ...state, open: true, title: action.title.slice(0, SHARE_TITLE_MAX), error: null };
    case 'closed':
      // An upload that runs keeps the dialog in front: its outcome must be seen.
      return state.uploading ? state : { ...state, open: false };
    case 'titleChanged':
      return { ...state, title: action.title.slice(0, SHARE_TITLE_MAX) };
    case 'makePublicChanged':
      return { ...state, makePublic: action.makePublic };
    case 'started':
      return state.uploading ? state : { ...state, uploading: true, progress: null, error: null };
    case 'progressed':
      return { ...state, progress: action.progress };
    case 'finished':
      return { ...state, uploading: false };
    case 'failed':
      return { ...state, uploading: false, error: action.message };
  }
}

/** The title to rename the project to before the upload; null to keep its own. */
export function title_to_rename(typed: string, projectTitle: string): string | null {
  const trimmed = typed.trim();
  return trimmed === '' || trimmed === projectTitle ? null : trimmed;
}

export interface PublishedSummary {
  readonly durationMs: number;
  readonly sizeBytes: number;
  readonly createdAt: number;
  /** The edit changed after this file was rendered. */
  readonly stale: boolean;
}

export interface CopySummary {
  readonly heading: string;
  readonly shareUrl: string;
  /** "Uploaded to {place}. You are in {current}." when the copy is in another organisation. */
  readonly elsewhere: string | null;
}

export type AccountRow = { readonly kind: 'checking' } | { readonly kind: 'signedOut' } | { readonly kind: 'signedIn'; readonly text: string };

/** What the dialog shows for a project and the account. */
export interface ShareView {
  /** Null when there is no published file: the dialog then only says to publish. */
  readonly published: PublishedSummary | null;
  readonly copy: CopySummary | null;
  readonly account: AccountRow;
  readonly makePublicNote: string;
  readonly uploadLabel: string;
}

function who(account: Account): string {
  return [account.email, account.name].find((text) => text !== null && text.trim() !== '') ?? 'your Vantorix account';
}

function account_row(status: CloudStatus, account: Account | null): AccountRow {
  if (status === 'checking') return { kind: 'checking' };
  if (status === 'signedOut' || account === null) return { kind: 'signedOut' };
  const place = has_organizations(account) ? ` · uploads go to ${active_organization_name(account)}` : '';
  return { kind: 'signedIn', text: `Signed in as ${who(account)}${place}` };
}

export function share_view(project: Pick<ProjectEntry, 'published' | 'editRevision' | 'cloud'>, status: CloudStatus, account: Account | null): ShareView {
  const { published, cloud } = project;
  const copy: CopySummary | null =
    cloud === null
      ? null
      : {
          heading: published !== null && cloud.editRevision === published.editRevision ? SHARE_TEXTS.currentCopy : SHARE_TEXTS.earlierCopy,
          shareUrl: cloud.shareUrl,
          elsewhere: is_other_tenant(account, cloud) ? `Uploaded to ${tenant_place_name(account, cloud)}. You are in ${active_organization_name(account)}.` : null,
        };
  return {
    published:
      published === null
        ? null
        : { durationMs: published.durationMs, sizeBytes: published.sizeBytes, createdAt: published.createdAt, stale: published.editRevision !== project.editRevision },
    copy,
    account: account_row(status, account),
    makePublicNote: SHARE_TEXTS.makePublicNote + (active_organization(account) !== null ? SHARE_TEXTS.makePublicInOrganization : ''),
    uploadLabel: cloud === null ? SHARE_TEXTS.upload : SHARE_TEXTS.uploadAgain,
  };
}
