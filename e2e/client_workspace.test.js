import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitFor } from './support/deadline.js';
import { FRAME_QUERIES } from './support/frame_queries.js';
import { writeProject } from './support/library_fixture.js';
import { makeVideo } from './support/media.js';
import { startMediaServer } from './support/media_server.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage, pointAtStandIns } from './support/signed_in_main_page.js';
import { attachSyncBackend, BackendFailure } from './support/sync_backend.js';

const DAY = 86_400_000;
const PROJECT = '1a2b3c4d-0000-4000-8000-0000000000c7';

/** One client workspace as the backend keeps it, changing as the screens write. */
function workspaceStore() {
  const now = Date.now();
  return {
    detail: {
      workspace: { name: 'Acme launch', client: 'Acme Corp', brandName: 'Acme', brandColor: '#e11d48', archived: false, revision: 3, templateId: 'tpl_1' },
      role: 'owner',
      videos: [
        { _id: 'vid_launch', title: 'Spring launch film', durationMs: 92_000, editRevision: 4 },
        { _id: 'vid_teaser', title: 'Product teaser', durationMs: 31_000, editRevision: 2 },
      ],
      members: [{ _id: 'm_grace', name: 'Grace Hopper', email: 'grace@team.test', role: 'editor', revision: 1 }],
      invites: [{ _id: 'inv_1', email: 'alan@team.test', role: 'viewer', revoked: false, expiresAt: now + 5 * DAY }],
      events: [
        { _id: 'ev2', detail: 'Kat Johnson requested changes on Product teaser', actor: 'Kat Johnson', at: now - 3_600_000 },
        { _id: 'ev1', detail: 'Grace Hopper joined the workspace', actor: 'Grace Hopper', at: now - 2 * DAY },
      ],
    },
    reviews: [{ _id: 'rv_launch', title: 'Spring launch film', number: 2, participants: [{ name: 'Kat Johnson', status: 'approved' }, { name: 'Lin Wu', status: 'pending' }], dueAt: now + 2 * DAY, openComments: 3, stage: 'client' }],
    rounds: [
      { _id: 'rd_teaser', number: 1, snapshot: { title: 'Product teaser', captions: [{}, {}], transcript: 'Meet the new checkout.' }, assignee: 'Grace Hopper', dueAt: now + DAY, clientName: 'Kat Johnson', stage: 'internal', current: true, revision: 5, videoId: 'vid_teaser' },
      { _id: 'rd_old', number: 1, snapshot: { title: 'Spring launch film', captions: [] }, assignee: 'Grace Hopper', dueAt: now - 4 * DAY, clientName: 'Kat Johnson', stage: 'client', current: false, revision: 2, videoId: 'vid_launch' },
    ],
    requests: {
      requests: [{ _id: 'rq_1', title: 'Customer testimonial', recipient: 'Kat Johnson', expiresAt: now + 6 * DAY, maxFiles: 5, maxBytes: 262_144_000, revoked: false, revision: 1 }],
      submissions: [
        { _id: 'sb_1', filename: 'testimonial-take-2.mov', status: 'accepted', expectedBytes: 48_234_496, uploadedAt: now - DAY, createdAt: now - DAY, revision: 2 },
        { _id: 'sb_0', filename: 'reserved.mov', status: 'reserved', expectedBytes: 1, revision: 1 },
      ],
    },
    packs: [
      { _id: 'pk_1', title: 'Product teaser', cut: 1, createdAt: now - DAY, bytes: 84_934_656, current: true, status: 'ready', files: [{ name: 'product-teaser.mp4', bytes: 83_886_080 }, { name: 'thumbnail.jpg', bytes: 1_048_576 }], roundId: 'rd_t', roundRevision: 3, downloadable: true },
      { _id: 'pk_2', title: 'Spring launch film', cut: 1, createdAt: now - 3 * DAY, bytes: 0, current: true, status: 'queued', files: [], roundId: 'rd_old', roundRevision: 2, downloadable: false },
    ],
    contacts: [{ _id: 'ct_kat', name: 'Kat Johnson', email: 'kat@acme.test', company: 'Acme', role: 'Marketing lead' }],
    composer: {
      ok: true,
      defaultVersionId: 'main',
      versions: [],
      openReviews: [],
      candidates: [{ ref: 'u_grace', name: 'Grace Hopper', email: 'grace@team.test', role: 'Editor', available: true, needsShare: false, source: 'workspace' }],
      emailConfigured: false,
      editRevision: 4,
    },
    calls: [],
  };
}

/** Pastes text into the focused field as the clipboard would. */
const paste = (locator, text) =>
  locator.evaluate((field, pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);

describe('client workspaces and review requests in Chromium against the headless core', () => {
  let cloud;
  let sync;
  let opened;
  let page;
  let media;
  const store = workspaceStore();
  const calls = (path) => store.calls.filter((call) => call.path === path).map((call) => call.args);
  const logged = (handlers) => Object.fromEntries(Object.entries(handlers).map(([path, run]) => [path, (request) => (store.calls.push({ path, args: request.args }), run(request))]));
  const sent = (reviewId) => ({ stage: 'client', reviewId, links: [{ participantId: 'p1', token: 'tok-lin', name: 'Lin Wu', email: 'lin@acme.test' }, { participantId: 'p2', token: 'tok-mo', name: 'Mo Reed', email: 'mo@acme.test' }] });

  before(async () => {
    const clip = join(tmpdir(), `client-video-${process.pid}.mp4`);
    await makeVideo(clip, { seconds: 4 });
    media = await startMediaServer({ '/vid_launch.mp4': { body: await readFile(clip), type: 'video/mp4' } });
    store.editor = {
      video: { _id: 'vid_launch', title: 'Spring launch film', url: `${media.origin}/vid_launch.mp4`, durationMs: 4000, editRevision: 4, editState: null, zoomEffects: [] },
      workspace: { _id: 'ws_acme', name: 'Acme launch', brandName: 'Acme', brandColor: '#e11d48', archived: false },
      role: 'owner',
      caption: null,
      transcript: null,
      graphics: [],
      jobs: [{ _id: 'job_3', revision: 3, status: 'ready', percent: 100 }],
    };
    cloud = await startCloudStandIns({ sessionMode: true });
    sync = attachSyncBackend(cloud.backend.server, {
      accepts: (token) => cloud.state.issued.includes(token),
      queries: logged({
        ...FRAME_QUERIES,
        'agency:dashboard': () => ({ workspaces: 1, items: [] }),
        'agency:workspaces': () => [{ _id: 'ws_acme', name: 'Acme launch', client: 'Acme Corp', brandName: 'Acme', brandColor: '#e11d48', archived: false, role: 'owner' }],
        'agency:detail': () => store.detail,
        'reviews:forWorkspace': () => store.reviews,
        'agencyReviews:list': () => store.rounds,
        'agencyRequests:list': () => store.requests,
        'agencyDelivery:list': () => store.packs,
        'reviewContacts:list': () => store.contacts,
        'reviews:composer': () => store.composer,
        'agency:editor': () => store.editor,
        'videos:list': () => [{ _id: 'vid_launch', title: 'Spring launch film' }, { _id: 'vid_other', title: 'Office tour' }],
      }),
      mutations: logged({
        'reviews:create': () => sent('rv_new'),
        'agencyReviews:advance': ({ args }) => {
          if (args.expectedRevision !== store.rounds[0].revision) throw new BackendFailure('This round changed since you opened it. Refresh to see the latest.');
          store.rounds = [{ ...store.rounds[0], stage: 'client', revision: args.expectedRevision + 1, internalNote: args.note }, ...store.rounds.slice(1)];
          void sync.refresh();
        },
        'agencyRequests:create': () => ({ token: 'req-tok-1' }),
        'videos:saveAgencyEditor': ({ args }) => {
          if (args.expectedRevision !== store.editor.video.editRevision) throw new BackendFailure('This video changed since you opened it.');
          store.editor = { ...store.editor, video: { ...store.editor.video, editRevision: args.expectedRevision + 1, editState: args.editState, zoomEffects: args.zoomEffects } };
          void sync.refresh();
          return { editRevision: store.editor.video.editRevision };
        },
        'agency:prepareCut': ({ args }) => {
          store.editor = { ...store.editor, jobs: [{ _id: 'job_new', revision: args.expectedRevision, status: 'queued', percent: 0 }, ...store.editor.jobs] };
          void sync.refresh();
        },
      }),
      actions: logged({
        'reviewActions:createForWorkspace': () => sent('rv_ws'),
        'agencyDelivery:download': ({ args }) => ({ url: `${cloud.web.url}/downloads/${args.packId}.zip` }),
      }),
    });
    opened = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    page = opened.page;
    await writeProject(opened.app.libraryDir, PROJECT, {
      title: 'Spring launch film',
      durationMs: 2000,
      width: 640,
      height: 360,
      cloud: { videoId: 'vid_launch', shareUrl: `${cloud.web.url}/s/vid_launch`, server: cloud.web.url, editRevision: 0, uploadedAt: Date.now() - DAY },
    });
    await pointAtStandIns(opened, cloud);
  });

  after(async () => {
    sync?.close();
    await opened?.close();
    await cloud?.close();
    await media?.close();
  });

  it("sends a library video for review to pasted clients and a saved one, then lists each client's private link", async () => {
    await page.getByRole('button', { name: 'Options for Spring launch film' }).click();
    await page.getByRole('menuitem', { name: 'Request a review' }).click();
    const dialog = page.getByRole('dialog', { name: 'Request a review' });
    const clients = dialog.getByRole('searchbox', { name: 'Search client reviewers' });
    await clients.waitFor();
    await paste(clients, 'Lin Wu <lin@acme.test>, Acme, Producer\nMo Reed <mo@acme.test>; Acme; Director\nname,email\nnot a person');
    await clients.fill('kat@acme.test');
    await clients.press('Enter');
    await dialog.getByText('Straight to 3 clients.').waitFor();
    await dialog.getByRole('textbox', { name: /Message/ }).fill('Please check the pricing section.');
    await shoot(page, 'review-request-composer');
    await dialog.getByRole('button', { name: 'Send for review' }).click();
    await dialog.getByText('Sent to the client').waitFor();
    await dialog.getByText('Copy each private link below and send it yourself.').waitFor();
    await shoot(page, 'review-request-sent');
    const [args] = calls('reviews:create');
    assert.equal(args.videoId, 'vid_launch');
    assert.equal(args.message, 'Please check the pricing section.');
    assert.deepEqual(args.clients, [
      { name: 'Lin Wu', email: 'lin@acme.test', company: 'Acme', save: true },
      { name: 'Mo Reed', email: 'mo@acme.test', company: 'Acme', save: true },
      { contactId: 'ct_kat', name: 'Kat Johnson', email: 'kat@acme.test', company: 'Acme', save: false },
    ]);
    assert.equal(typeof args.dueAt, 'number');
    await dialog.locator('[data-review-link="mo@acme.test"]').getByRole('button', { name: 'Copy link' }).click();
    await opened.app.hostLine('the private link copied', (line) => line.op === 'clipboard' && String(line.text ?? '').endsWith('/review/tok-mo'));
    await dialog.getByRole('button', { name: 'Done' }).click();
    await dialog.waitFor({ state: 'detached' });
  });

  it('opens a workspace and walks its tabs: rounds approved, a stale cut, footage asked for, a delivery downloaded', async () => {
    await page.locator('[data-sidebar-item="clients"]').click();
    await page.locator('[data-workspace="ws_acme"]').click();
    await page.getByRole('heading', { name: 'Acme launch' }).waitFor();
    await page.locator('[data-workspace-review="rv_launch"]').getByText(/Kat Johnson ✓, Lin Wu · Due .* · 3 open comments/).waitFor();
    await page.locator('[data-round="rd_old"]').getByText('Cut changed').waitFor();
    await shoot(page, 'workspace-reviews');

    const round = page.locator('[data-round="rd_teaser"]');
    await round.getByRole('textbox', { name: 'Note' }).fill('Tighter first ten seconds, then send it on.');
    await round.getByRole('button', { name: 'Approve internal review' }).click();
    await page.getByText('Ready for client feedback').first().waitFor();
    await round.getByRole('button', { name: 'Create a fresh client review link' }).waitFor();
    assert.deepEqual(calls('agencyReviews:advance'), [{ roundId: 'rd_teaser', expectedRevision: 5, decision: 'approve_internal', note: 'Tighter first ten seconds, then send it on.' }]);

    const composer = page.locator('[data-review-composer]');
    await composer.getByRole('combobox').click();
    await page.getByRole('option', { name: 'Product teaser' }).click();
    await composer.getByRole('searchbox', { name: 'Search client reviewers' }).fill('Kat');
    await composer.getByRole('searchbox', { name: 'Search client reviewers' }).press('Enter');
    await composer.getByText('Straight to 1 client, then your final sign-off.').waitFor();
    await composer.getByRole('button', { name: 'Send for review' }).click();
    await page.getByText('Sent to the client').waitFor();
    const [workspaceSend] = calls('reviewActions:createForWorkspace');
    assert.equal(workspaceSend.videoId, 'vid_teaser');
    assert.equal(workspaceSend.expectedRevision, 4);
    assert.equal('versionId' in workspaceSend, false);
    await page.getByRole('button', { name: 'Done' }).click();

    await page.getByRole('tab', { name: 'Clients' }).click();
    await page.getByText('Acme Corp reviewers').waitFor();
    await shoot(page, 'workspace-clients');

    await page.getByRole('tab', { name: 'Videos' }).click();
    await page.getByText('92 seconds · Edit 4').waitFor();
    await shoot(page, 'workspace-videos');

    await page.getByRole('tab', { name: 'Recordings' }).click();
    const form = page.locator('[data-request-form]');
    await form.getByRole('textbox', { name: 'Request title' }).fill('Onboarding walkthrough');
    await form.getByRole('textbox', { name: 'Who is this for?' }).fill('Lin Wu');
    await form.getByRole('textbox', { name: 'What should they record?' }).fill('Your first login, start to finish.');
    await form.getByLabel('Link expires').fill('2031-06-01T12:00');
    await form.getByRole('spinbutton', { name: 'Total upload allowance (MB)' }).fill('1.5');
    await form.getByRole('button', { name: 'Create recording link' }).click();
    await form.locator('[data-private-link$="/request/req-tok-1"]').waitFor();
    assert.equal(calls('agencyRequests:create')[0].maxBytes, 1_572_864);
    await page.getByText('Added to this client’s video library.').waitFor();
    assert.equal(await page.getByText('reserved.mov').count(), 0);
    await shoot(page, 'workspace-recordings');

    await page.getByRole('tab', { name: 'Deliveries' }).click();
    await page.getByText('Waiting for the delivery pack worker. The app owner can start it using the setup guide.').waitFor();
    await shoot(page, 'workspace-deliveries');
    await page.getByRole('button', { name: 'Download delivery pack' }).click();
    await opened.app.hostLine('the delivery pack opened', (line) => line.op === 'open' && line.url === `${cloud.web.url}/downloads/pk_1.zip`);

    for (const [tab, text, shot] of [
      ['Team', 'Grace Hopper', 'workspace-team'],
      ['Settings', 'Client branding & workspace', 'workspace-settings'],
      ['Activity', 'Kat Johnson requested changes on Product teaser', 'workspace-activity'],
    ]) {
      await page.getByRole('tab', { name: tab }).click();
      await page.getByText(text, { exact: true }).first().waitFor();
      await shoot(page, shot);
    }
  });

  it('edits a client video in the editor: branding applied, saved on the backend with its revision, a cut prepared', async () => {
    await page.getByRole('tab', { name: 'Videos' }).click();
    await page.locator('[data-workspace-video="vid_launch"]').getByRole('button', { name: 'Open editor' }).click();
    await page.locator('[data-screen="cloud-editor"][data-editor-state="ready"]').waitFor({ timeout: 30_000 });
    await page.getByText('Acme launch · Client editor').waitFor();
    const saves = () => calls('videos:saveAgencyEditor');
    await page.getByRole('button', { name: 'Apply client branding' }).click();
    const branded = await waitFor('the branded edit saved', async () => saves().find((args) => args.editState?.textOverlays?.some((overlay) => overlay.text === 'Acme')));
    await shoot(page, 'client-video-editor');
    const overlay = branded.editState.textOverlays.find((one) => one.text === 'Acme');
    assert.deepEqual({ startMs: overlay.startMs, endMs: overlay.endMs, y: overlay.y, fontSize: overlay.fontSize, background: overlay.background }, { startMs: 0, endMs: 3000, y: 0.85, fontSize: 28, background: '#e11d48' });
    // Each save claims the revision the one before it was given.
    assert.deepEqual(saves().map((args) => args.expectedRevision), saves().map((_, index) => 4 + index));
    await page.getByRole('button', { name: 'Prepare saved cut' }).click();
    await page.getByText(/^Edit \d+: queued · 0%$/).waitFor();
    assert.equal(calls('agency:prepareCut')[0].expectedRevision, store.editor.video.editRevision);
    await page.getByRole('button', { name: 'Acme launch' }).first().click();
    await page.getByRole('heading', { name: 'Acme launch' }).waitFor();
  });
});
