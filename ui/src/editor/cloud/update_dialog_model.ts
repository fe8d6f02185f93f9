import { type Account, active_organization_name, has_organizations } from '../../common/cloud/account';
import type { CloudStatus } from '../../common/cloud/cloud_context';
import type { ProjectEntry } from '../../common/project/project_entry';
import { hasUnsyncedChanges, type SyncTarget, syncBlocker } from '../../common/project/sync_target';
import type { UploadProgress } from './upload_progress';

export const UPDATED = 'Updated on Vantorix';
export const SAVED_AS_NEW = 'Saved as a new video on Vantorix';
export const UPDATE_FAILED = 'The update failed';
export const UPDATE_TEXTS = {
  button: 'Update on Vantorix',
  unsyncedTip: "This recording has changes Vantorix doesn't have",
  syncedTip: 'Send this edit to the same Vantorix video',
  heading: 'Update on Vantorix',
  introEdits: 'Saves this edit as the next version of the video you downloaded. Its share link, comments and views stay.',
  introReplace: 'Replaces the video you shared earlier with this version. Its share link, comments and views stay.',
  unsynced: "This recording has changes Vantorix doesn't have yet.",
  synced: 'Vantorix already has this version. Updating sends it again.',
  signInToUpdate: 'Sign in to Vantorix to update.',
  overwrite: 'Overwrite the web version',
  saveAsNew: 'Save as a new video',
  cancel: 'Cancel',
  seeWebVersion: 'See the web version',
  done: 'Vantorix has your latest edit.',
  openOnVantorix: 'Open on Vantorix',
  finish: 'Done',
} as const;

/** "ready": the start screen; "busy": a request runs (drawn as the start screen); then the conflict or the outcome. */
export type UpdatePhase = 'ready' | 'busy' | 'conflict' | 'done';

/** What runs while busy: an update goes back to the start screen when it fails, a new video to the conflict. */
export type UpdateJob = 'update' | 'saveAsNew';

export interface UpdateDialogState {
  readonly open: boolean;
  readonly phase: UpdatePhase;
  readonly job: UpdateJob | null;
  readonly progress: UploadProgress | null;
  readonly error: string | null;
  /** Where the user sees the web video, once a reply named it. */
  readonly videoUrl: string | null;
}

export type UpdateDialogAction =
  | { readonly type: 'opened' }
  | { readonly type: 'closed' }
  | { readonly type: 'started'; readonly job: UpdateJob }
  | { readonly type: 'progressed'; readonly progress: UploadProgress }
  | { readonly type: 'conflicted'; readonly videoUrl: string }
  | { readonly type: 'finished'; readonly videoUrl: string | null }
  | { readonly type: 'failed'; readonly message: string };

export const INITIAL_UPDATE_DIALOG: UpdateDialogState = { open: false, phase: 'ready', job: null, progress: null, error: null, videoUrl: null };

export function update_dialog_reducer(state: UpdateDialogState, action: UpdateDialogAction): UpdateDialogState {
  switch (action.type) {
    case 'opened':
      return state.open ? state : { ...state, open: true, phase: 'ready', error: null, videoUrl: null };
    case 'closed':
      // A request that runs keeps the dialog in front: its outcome must be seen.
      return state.phase === 'busy' ? state : { ...state, open: false };
    case 'started':
      return state.phase === 'busy' ? state : { ...state, phase: 'busy', job: action.job, progress: null, error: null };
    case 'progressed':
      return { ...state, progress: action.progress };
    case 'conflicted':
      return { ...state, phase: 'conflict', job: null, videoUrl: action.videoUrl };
    case 'finished':
      return { ...state, phase: 'done', job: null, videoUrl: action.videoUrl };
    case 'failed':
      return { ...state, phase: state.job === 'saveAsNew' ? 'conflict' : 'ready', job: null, error: action.message };
  }
}

/** The toolbar button's tip, and whether it carries the sign of changes the web video lacks. */
export function update_button(project: Pick<ProjectEntry, 'editRevision'>, target: SyncTarget): { readonly tip: string; readonly unsynced: boolean } {
  const unsynced = hasUnsyncedChanges(project, target);
  return { tip: unsynced ? UPDATE_TEXTS.unsyncedTip : UPDATE_TEXTS.syncedTip, unsynced };
}

export type UpdateAccountRow =
  | { readonly kind: 'checking' }
  | { readonly kind: 'signedOut' }
  /** `place`: "In {place} · you are in {current}" while the account works with organisations. */
  | { readonly kind: 'signedIn'; readonly place: string | null };

/** What the dialog shows for a project, its target and the account. */
export interface UpdateView {
  readonly intro: string;
  /** Why it cannot update yet; shown in place of `status` and keeps the button off. */
  readonly blocker: string | null;
  /** The edit has changes the web video lacks; `status` says so. */
  readonly unsynced: boolean;
  readonly status: string;
  readonly account: UpdateAccountRow;
  readonly conflict: string;
}

function target_place(target: SyncTarget): string {
  if (target.orgName !== null) return target.orgName;
  return target.orgId !== null ? 'an organization' : 'your personal library';
}

function account_row(status: CloudStatus, account: Account | null, target: SyncTarget): UpdateAccountRow {
  if (status === 'checking') return { kind: 'checking' };
  if (status === 'signedOut' || account === null || !account.signedIn) return { kind: 'signedOut' };
  return { kind: 'signedIn', place: has_organizations(account) ? `In ${target_place(target)} · you are in ${active_organization_name(account)}` : null };
}

export function update_view(project: Pick<ProjectEntry, 'published' | 'editRevision'>, target: SyncTarget, status: CloudStatus, account: Account | null): UpdateView {
  const edits = target.kind === 'edits';
  const unsynced = hasUnsyncedChanges(project, target);
  return {
    intro: edits ? UPDATE_TEXTS.introEdits : UPDATE_TEXTS.introReplace,
    blocker: syncBlocker(project),
    unsynced,
    status: unsynced ? UPDATE_TEXTS.unsynced : UPDATE_TEXTS.synced,
    account: account_row(status, account, target),
    conflict: `This video was edited on Vantorix after you ${edits ? 'downloaded' : 'last updated'} it. Choose what to keep.`,
  };
}
