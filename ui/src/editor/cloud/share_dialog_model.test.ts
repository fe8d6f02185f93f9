import { describe, expect, it } from 'vitest';
import { type Account, SIGNED_OUT } from '../../common/cloud/account';
import type { CloudStatus } from '../../common/cloud/cloud_context';
import { ALICE, member } from '../../common/cloud/testing/accounts';
import { project_fixture } from '../../common/project/testing/project_fixture';
import {
  INITIAL_SHARE_DIALOG,
  share_dialog_reducer,
  share_view,
  type ShareDialogAction,
  type ShareDialogState,
  SHARE_TEXTS,
  title_to_rename,
} from './share_dialog_model';

const PUBLISHED = { file: 'published.mp4', mimeType: 'video/mp4', editRevision: 4, durationMs: 65_000, sizeBytes: 3_000_000, createdAt: 1_700_000_100_000 };
const COPY = { videoId: 'vid_1', shareUrl: 'https://vantorix.test/v/tok', server: 'https://vantorix.test', editRevision: 4, uploadedAt: 1 };
const IN_ACME = member('org_a');

const run = (actions: readonly ShareDialogAction[], from: ShareDialogState = INITIAL_SHARE_DIALOG) => actions.reduce(share_dialog_reducer, from);
const video = (stage: 'video' | 'done') => ({ type: 'progressed', progress: { projectId: 'p', stage, sentBytes: 1, totalBytes: 2 } }) as const;

describe('the share dialog state', () => {
  it('opens with the project title and no error, keeping the share-link choice of the last opening', () => {
    const earlier = run([{ type: 'opened', title: 'Old' }, { type: 'makePublicChanged', makePublic: false }, { type: 'failed', message: 'boom' }, { type: 'closed' }]);
    expect(run([{ type: 'opened', title: 'Demo' }], earlier)).toMatchObject({ open: true, title: 'Demo', makePublic: false, error: null });
  });

  it('cannot be closed while an upload runs, and can once it ended', () => {
    const running = run([{ type: 'opened', title: 'Demo' }, { type: 'started' }, { type: 'closed' }]);
    expect(running).toMatchObject({ open: true, uploading: true });
    expect(run([{ type: 'failed', message: 'Sign in to Vantorix first' }, { type: 'closed' }], running)).toMatchObject({ open: false, error: 'Sign in to Vantorix first' });
  });

  it('clears progress and error when an upload starts, and keeps the last progress after it', () => {
    const failed = run([{ type: 'opened', title: 'Demo' }, { type: 'started' }, video('video'), { type: 'failed', message: 'Upload failed' }]);
    expect(run([{ type: 'started' }], failed)).toMatchObject({ uploading: true, progress: null, error: null });
    expect(run([{ type: 'started' }, video('done'), { type: 'finished' }], failed)).toMatchObject({ uploading: false, error: null, progress: { stage: 'done' } });
  });

  it('keeps the title within 200 characters', () => {
    expect(run([{ type: 'opened', title: 'x'.repeat(250) }]).title).toHaveLength(200);
    expect(run([{ type: 'titleChanged', title: 'y'.repeat(201) }]).title).toHaveLength(200);
  });

  it.each<[string, string, string | null]>([
    ['a new title, trimmed', '  Launch demo ', 'Launch demo'],
    ['the same title with spaces around', ' Demo ', null],
    ['only spaces', '   ', null],
  ])('renames for %s', (_case, typed, expected) => {
    expect(title_to_rename(typed, 'Demo')).toBe(expected);
  });
});

describe('what the share dialog shows', () => {
  it('says nothing of a file when nothing is published', () => {
    expect(share_view(project_fixture(), 'signedIn', ALICE).published).toBeNull();
  });

  it('describes the published file, and says when the edit moved on since', () => {
    expect(share_view(project_fixture({ editRevision: 4, published: PUBLISHED }), 'signedIn', ALICE).published).toEqual({
      durationMs: 65_000,
      sizeBytes: 3_000_000,
      createdAt: 1_700_000_100_000,
      stale: false,
    });
    expect(share_view(project_fixture({ editRevision: 5, published: PUBLISHED }), 'signedIn', ALICE).published?.stale).toBe(true);
  });

  it.each<[string, Record<string, unknown>, Account, string | null, string | null, string]>([
    ['no copy', {}, ALICE, null, null, SHARE_TEXTS.upload],
    ['a copy of the published file', { cloud: COPY }, ALICE, SHARE_TEXTS.currentCopy, null, SHARE_TEXTS.uploadAgain],
    ['a copy of an earlier file', { cloud: { ...COPY, editRevision: 2 } }, ALICE, SHARE_TEXTS.earlierCopy, null, SHARE_TEXTS.uploadAgain],
    ['a personal copy while in an organisation', { cloud: COPY }, IN_ACME, SHARE_TEXTS.currentCopy, 'Uploaded to your Personal account. You are in Acme.', SHARE_TEXTS.uploadAgain],
    ['a copy in an organisation the account left', { cloud: { ...COPY, orgId: 'org_z', orgName: 'Zeta' } }, IN_ACME, SHARE_TEXTS.currentCopy, 'Uploaded to Zeta. You are in Acme.', SHARE_TEXTS.uploadAgain],
    ['a copy in the active organisation', { cloud: { ...COPY, orgId: 'org_a' } }, IN_ACME, SHARE_TEXTS.currentCopy, null, SHARE_TEXTS.uploadAgain],
  ])('with %s', (_case, patch, account, heading, elsewhere, button) => {
    const view = share_view(project_fixture({ editRevision: 4, published: PUBLISHED, ...patch }), 'signedIn', account);
    expect(view.copy?.heading ?? null).toBe(heading);
    expect(view.copy?.elsewhere ?? null).toBe(elsewhere);
    expect(view.uploadLabel).toBe(button);
  });

  it.each<[CloudStatus, Account | null, unknown]>([
    ['checking', null, { kind: 'checking' }],
    ['signedOut', SIGNED_OUT, { kind: 'signedOut' }],
    ['signedIn', ALICE, { kind: 'signedIn', text: 'Signed in as alice@example.com' }],
    ['signedIn', { ...ALICE, email: '' }, { kind: 'signedIn', text: 'Signed in as Alice' }],
    ['signedIn', { ...ALICE, email: null, name: null }, { kind: 'signedIn', text: 'Signed in as your Vantorix account' }],
    ['signedIn', IN_ACME, { kind: 'signedIn', text: 'Signed in as alice@example.com · uploads go to Acme' }],
    ['signedIn', { ...IN_ACME, activeOrgId: null }, { kind: 'signedIn', text: 'Signed in as alice@example.com · uploads go to Personal' }],
  ])('shows the account %s %j as %j', (status, account, row) => {
    expect(share_view(project_fixture({ published: PUBLISHED }), status, account).account).toEqual(row);
  });

  it('adds the organisation note to the share-link switch only inside an organisation', () => {
    expect(share_view(project_fixture(), 'signedIn', ALICE).makePublicNote).toBe(SHARE_TEXTS.makePublicNote);
    expect(share_view(project_fixture(), 'signedIn', IN_ACME).makePublicNote).toBe(
      'Anyone with the link can watch. Off keeps it private in your library. In an organization it starts as Only me; share it with teammates afterwards.',
    );
  });
});
