import { describe, expect, it } from 'vitest';
import { type Account, SIGNED_OUT } from '../../common/cloud/account';
import type { CloudStatus } from '../../common/cloud/cloud_context';
import { ALICE, member } from '../../common/cloud/testing/accounts';
import type { SyncTarget } from '../../common/project/sync_target';
import { project_fixture } from '../../common/project/testing/project_fixture';
import {
  INITIAL_UPDATE_DIALOG,
  update_button,
  update_dialog_reducer,
  update_view,
  type UpdateDialogAction,
  type UpdateDialogState,
  UPDATE_TEXTS,
} from './update_dialog_model';

const PUBLISHED = { file: 'published.mp4', mimeType: 'video/mp4', editRevision: 4, durationMs: 65_000, sizeBytes: 3_000_000, createdAt: 1 };
const TARGET: SyncTarget = { kind: 'edits', videoId: 'v1', webRevision: 2, syncedRevision: 3, url: 'https://web/videos/v1', server: 'https://web', orgId: null, orgName: null };

const run = (actions: readonly UpdateDialogAction[], from: UpdateDialogState = INITIAL_UPDATE_DIALOG) => actions.reduce(update_dialog_reducer, from);
const progressed = { type: 'progressed', progress: { projectId: 'p', stage: 'video', sentBytes: 1, totalBytes: 2 } } as const;

describe('the update dialog state', () => {
  it('opens on its start screen without the error and address of the last opening', () => {
    const earlier = run([{ type: 'opened' }, { type: 'started', job: 'update' }, { type: 'conflicted', videoUrl: 'https://web/videos/v1' }, { type: 'closed' }]);
    expect(earlier).toMatchObject({ open: false, phase: 'conflict' });
    expect(run([{ type: 'opened' }], earlier)).toMatchObject({ open: true, phase: 'ready', error: null, videoUrl: null });
  });

  it('cannot be closed while busy, and can on every other screen', () => {
    const busy = run([{ type: 'opened' }, { type: 'started', job: 'update' }, { type: 'closed' }]);
    expect(busy).toMatchObject({ open: true, phase: 'busy' });
    expect(run([{ type: 'conflicted', videoUrl: 'u' }, { type: 'closed' }], busy).open).toBe(false);
    expect(run([{ type: 'finished', videoUrl: 'u' }, { type: 'closed' }], busy).open).toBe(false);
  });

  it('clears progress and error when a request starts, and ignores a second start while one runs', () => {
    const failed = run([{ type: 'opened' }, { type: 'started', job: 'update' }, progressed, { type: 'failed', message: 'boom' }]);
    expect(run([{ type: 'started', job: 'update' }], failed)).toMatchObject({ phase: 'busy', progress: null, error: null });
    expect(run([{ type: 'started', job: 'update' }, progressed, { type: 'started', job: 'saveAsNew' }], failed)).toMatchObject({ job: 'update', progress: { stage: 'video' } });
  });

  it.each<[string, readonly UpdateDialogAction[], Partial<UpdateDialogState>]>([
    ['an update that fails goes back to the start', [{ type: 'started', job: 'update' }, { type: 'failed', message: 'No' }], { phase: 'ready', error: 'No' }],
    [
      'an overwrite from the conflict that fails goes back to the start',
      [{ type: 'started', job: 'update' }, { type: 'conflicted', videoUrl: 'https://web/videos/v1' }, { type: 'started', job: 'update' }, { type: 'failed', message: 'No' }],
      { phase: 'ready', error: 'No', videoUrl: 'https://web/videos/v1' },
    ],
    [
      'a new video that fails stays with the conflict',
      [{ type: 'started', job: 'update' }, { type: 'conflicted', videoUrl: 'https://web/videos/v1' }, { type: 'started', job: 'saveAsNew' }, { type: 'failed', message: 'No' }],
      { phase: 'conflict', error: 'No' },
    ],
    [
      'a new video takes its own address',
      [{ type: 'started', job: 'update' }, { type: 'conflicted', videoUrl: 'https://web/videos/v1' }, { type: 'started', job: 'saveAsNew' }, { type: 'finished', videoUrl: 'https://web/v/new' }],
      { phase: 'done', error: null, videoUrl: 'https://web/v/new' },
    ],
  ])('%s', (_case, actions, expected) => {
    expect(run([{ type: 'opened' }, ...actions])).toMatchObject(expected);
  });
});

describe('what the update dialog shows', () => {
  it.each<[string, Partial<SyncTarget>, number, { tip: string; unsynced: boolean }]>([
    ['edits the web video lacks', {}, 4, { tip: UPDATE_TEXTS.unsyncedTip, unsynced: true }],
    ['the edit the web video has', {}, 3, { tip: UPDATE_TEXTS.syncedTip, unsynced: false }],
  ])('the button for %s', (_case, patch, editRevision, expected) => {
    expect(update_button({ editRevision }, { ...TARGET, ...patch })).toEqual(expected);
  });

  it.each<[string, Record<string, unknown>, Partial<SyncTarget>, { blocker: string | null; status: string }]>([
    ['nothing published', { editRevision: 4 }, {}, { blocker: 'Publish the video first with Publish latest in the editor toolbar.', status: UPDATE_TEXTS.unsynced }],
    ['published before the last edit', { editRevision: 5, published: PUBLISHED }, {}, { blocker: 'You have edited since publishing. Publish latest, then update.', status: UPDATE_TEXTS.unsynced }],
    ['a current edit the web lacks', { editRevision: 4, published: PUBLISHED }, {}, { blocker: null, status: UPDATE_TEXTS.unsynced }],
    ['a current edit the web has', { editRevision: 4, published: PUBLISHED }, { syncedRevision: 4 }, { blocker: null, status: UPDATE_TEXTS.synced }],
  ])('the start screen for %s', (_case, patch, target, expected) => {
    expect(update_view(project_fixture(patch), { ...TARGET, ...target }, 'signedIn', ALICE)).toMatchObject(expected);
  });

  it.each<[SyncTarget['kind'], string, string]>([
    ['edits', UPDATE_TEXTS.introEdits, 'This video was edited on Vantorix after you downloaded it. Choose what to keep.'],
    ['replace', UPDATE_TEXTS.introReplace, 'This video was edited on Vantorix after you last updated it. Choose what to keep.'],
  ])('the texts of a target of kind %s', (kind, intro, conflict) => {
    expect(update_view(project_fixture(), { ...TARGET, kind }, 'signedIn', ALICE)).toMatchObject({ intro, conflict });
  });

  it.each<[string, CloudStatus, Account | null, Partial<SyncTarget>, unknown]>([
    ['checking', 'checking', null, {}, { kind: 'checking' }],
    ['signed out', 'signedOut', SIGNED_OUT, {}, { kind: 'signedOut' }],
    ['without organisations', 'signedIn', ALICE, { orgId: 'org_b', orgName: 'Bolt' }, { kind: 'signedIn', place: null }],
    ['a target named by its organisation', 'signedIn', member('org_a'), { orgId: 'org_b', orgName: 'Bolt' }, { kind: 'signedIn', place: 'In Bolt · you are in Acme' }],
    ['a target known only by its id', 'signedIn', member(null), { orgId: 'org_x' }, { kind: 'signedIn', place: 'In an organization · you are in Personal' }],
    ['a target in the personal library', 'signedIn', member('org_b'), {}, { kind: 'signedIn', place: 'In your personal library · you are in Bolt' }],
  ])('the account row %s', (_case, status, account, target, expected) => {
    expect(update_view(project_fixture(), { ...TARGET, ...target }, status, account).account).toEqual(expected);
  });
});
