import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';
import { attachSyncBackend, BackendFailure } from './support/sync_backend.js';

const PROJECT_ID = '6f1d2c3b-aaaa-4bbb-8ccc-0000000e2e52';
const VIDEO_ID = 'video_account52';
const SHOT_ID = 'shot_account52';
const PERSON = 'email:ada@example.com';

/**
 * The backend as a small in-memory store: the organisations, the personal library, who sees each
 * item, the client workspaces, a video and a screenshot; every function call is logged.
 */
function backendStore(pictureUrl) {
  const store = {
    organizations: [
      { orgId: 'org_acme', name: 'Acme Studio', role: 'admin', isOwner: true, slug: 'acme' },
      { orgId: 'org_bolt', name: 'Bolt Labs', role: 'org:billing_manager', slug: 'bolt' },
    ],
    personal: Array.from({ length: 30 }, (_, index) => ({ kind: ['video', 'screenshot', 'sop'][index % 3], id: `p${index}`, title: `Personal item ${index + 1}` })),
    sharing: new Map([
      [`video:${VIDEO_ID}`, { library: 'org', visibility: 'org', canChange: true, isCreator: true, enabled: true, people: [], workspaces: [] }],
      [`screenshot:${SHOT_ID}`, { library: 'org', visibility: 'private', canChange: true, isCreator: true, enabled: true, people: [], workspaces: [] }],
    ]),
    members: [
      { userId: 'user_e2e', name: 'Ada Lovelace', email: 'ada@example.com', role: 'admin', isMe: true },
      { userId: 'u_grace', name: 'Grace Hopper', email: 'grace@example.com', role: 'member' },
      { userId: 'u_alan', name: 'Alan Turing', email: 'alan@example.com', role: 'admin' },
      { userId: 'u_kat', name: 'Katherine Johnson', email: 'kat@example.com', role: 'member' },
    ],
    workspaces: [
      { _id: 'ws_launch', name: 'Acme launch', role: 'owner' },
      { _id: 'ws_old', name: 'Old pitch', role: 'owner', archived: true },
    ],
    assignments: [],
    video: { _id: VIDEO_ID, title: 'Product walkthrough', visibility: 'private', shareToken: 'tok52', hasPassword: false, allowComments: true, allowReactions: true, allowDownload: false },
    shot: { _id: SHOT_ID, title: 'Pricing page', createdAt: Date.now() - 3_600_000, shareToken: 'shot52token', shared: true, canEdit: true, url: pictureUrl, width: 1280, height: 800, sizeBytes: 180_000 },
    activeOrg: null,
    calls: [],
  };
  return store;
}

describe('account and sharing screens in Chromium against the headless core', () => {
  let cloud;
  let sync;
  let opened;
  let page;
  let store;
  /** Serves the uploaded screenshot's picture, as the backend's file store would. */
  let pictures;
  const calls = (path) => store.calls.filter((call) => call.path === path).map((call) => call.args);
  const logged = (handlers) =>
    Object.fromEntries(
      Object.entries(handlers).map(([path, run]) => [
        path,
        (request) => {
          store.calls.push({ path, args: request.args });
          return run(request);
        },
      ]),
    );
  const menuOf = async (title) => {
    await page.getByRole('button', { name: `Options for ${title}` }).click();
    const menu = page.getByRole('menu', { name: 'Item options' });
    await menu.waitFor();
    return menu;
  };

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    const { stdout: png } = await promisify(execFile)('convert', ['-size', '1280x800', 'gradient:#dbeafe-#1d4ed8', 'png:-'], { encoding: 'buffer' });
    pictures = createServer((_request, response) => {
      response.writeHead(200, { 'content-type': 'image/png' });
      response.end(png);
    });
    await new Promise((done) => pictures.listen(0, '127.0.0.1', done));
    store = backendStore(`http://127.0.0.1:${pictures.address().port}/pricing.png`);
    // The core reads the person's organisations over HTTP, the interface over the live connection; one function.
    const mine = () => ({
      orgOnly: true,
      personKey: PERSON,
      defaultOrgId: null,
      personal: { hasContent: store.personal.length > 0, movable: store.personal.length > 0 },
      organizations: store.organizations.map((organization) => ({ ...organization, active: organization.orgId === store.activeOrg })),
    });
    cloud.functions['organizations:mine'] = mine;
    cloud.functions['videos:get'] = ({ videoId }) => (videoId === VIDEO_ID ? store.video : null);
    cloud.functions['videos:analytics'] = () => ({ totalViews: 3, uniqueViewers: 2, avgPercentWatched: 50, completionRate: 40 });
    cloud.web.server.prependListener('request', (request) => {
      if (request.url !== '/api/auth/organization/set-active') return;
      let body = '';
      request.on('data', (chunk) => (body += chunk));
      request.on('end', () => (store.activeOrg = JSON.parse(body).organizationId ?? null));
    });
    sync = attachSyncBackend(cloud.backend.server, {
      accepts: (token) => cloud.state.issued.includes(token),
      queries: logged({
        'adminSettings:viewer': () => ({ isAdmin: false }),
        'vantorixV2:workspace': () => ({ folders: [] }),
        'reviews:badge': () => 0,
        'organizations:mine': mine,
        'storage:usage': () => ({ totalBytes: 3.4 * 1024 ** 3, videoBytes: 2.9 * 1024 ** 3, editingBytes: 0, screenshotBytes: 412 * 1024 ** 2, sopImageBytes: 96 * 1024 ** 2, mediaBytes: 0 }),
        'libraryItems:personalItems': () => store.personal,
        'itemSharing:get': ({ args }) => ({ kind: args.kind, id: args.id, ...store.sharing.get(`${args.kind}:${args.id}`) }),
        'itemSharing:options': () => ({ members: store.members, workspaces: [{ id: 'ws_launch', name: 'Acme launch', client: 'Acme Corp' }] }),
        'videos:get': ({ args }) => (args.videoId === VIDEO_ID ? store.video : null),
        'screenshots:list': () => [store.shot],
        'agency:workspaces': () => store.workspaces,
        'agency:libraryAssignments': () => store.assignments,
      }),
      mutations: logged({
        'libraryItems:moveToOrganization': ({ args }) => {
          // The second slice is refused once, so the dialog shows the backend's sentence and stays.
          if (calls('libraryItems:moveToOrganization').length === 2) throw new BackendFailure('Acme Studio is moving other items. Try again in a moment.');
          const moving = new Set(args.items.map((item) => `${item.kind}:${item.id}`));
          store.personal = store.personal.filter((item) => !moving.has(`${item.kind}:${item.id}`));
        },
        'itemSharing:set': ({ args }) => {
          const key = `${args.kind}:${args.id}`;
          const people = (args.people ?? []).map((userId) => ({ userId, name: store.members.find((member) => member.userId === userId)?.name }));
          store.sharing.set(key, { ...store.sharing.get(key), visibility: args.visibility, people });
        },
        'screenshots:setShared': ({ args }) => void (store.shot = { ...store.shot, shared: args.shared }),
        'agency:assignVideo': ({ args }) => void store.assignments.push({ videoId: args.videoId, workspaceId: args.workspaceId, workspaceName: 'Acme launch' }),
        'agency:unassignVideo': ({ args }) => void (store.assignments = store.assignments.filter((entry) => entry.videoId !== args.videoId)),
      }),
      actions: logged({
        'videoShares:setVisibility': ({ args }) => void (store.video = { ...store.video, visibility: args.visibility }),
      }),
    });
    opened = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    page = opened.page;
    page.on('dialog', (dialog) => void dialog.accept());
    await opened.played.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url, organizations: true } });
    await waitFor('the organisations to be listed', async () => ((await opened.played.invoke('refresh_account')).organizations?.length === 2 ? true : undefined));

    const { dir } = await writeRecording(opened.app.libraryDir, PROJECT_ID, { seconds: 3 });
    const record = JSON.parse(await readFile(join(dir, 'project.json'), 'utf8'));
    record.cloud = { videoId: VIDEO_ID, shareUrl: `${cloud.web.url}/v/tok52`, server: cloud.web.url, editRevision: 0, uploadedAt: Date.now(), orgId: 'org_acme', orgName: 'Acme Studio' };
    await writeFile(join(dir, 'project.json'), JSON.stringify(record, null, 2));
    await page.reload();
    await page.locator('[data-screen="library"]').waitFor();
  });

  after(async () => {
    sync?.close();
    await opened?.close();
    await cloud?.close();
    await new Promise((done) => (pictures === undefined ? done() : pictures.close(done)));
  });

  it('switches from the Personal account to an organisation in the header', async () => {
    const switcher = page.locator('[data-tenant-switcher]');
    await switcher.getByText('Personal', { exact: true }).waitFor();
    await switcher.click();
    const menu = page.getByRole('menu', { name: 'Switch account' });
    await menu.waitFor();
    assert.deepEqual(await menu.locator('[data-tenant-option]').evaluateAll((rows) => rows.map((row) => row.dataset.tenantOption)), ['personal', 'org_acme', 'org_bolt']);
    await menu.getByText('Billing manager').waitFor();
    await shoot(page, 'account-switcher');
    await menu.getByRole('menuitemradio', { name: /Acme Studio/ }).click();
    await page.getByText('Switched to Acme Studio').first().waitFor();
    await switcher.getByText('Acme Studio', { exact: true }).waitFor();
    assert.equal(store.activeOrg, 'org_acme');
  });

  it('moves the personal items into the organisation in slices, showing a refused slice', async () => {
    const banner = page.locator('[data-move-personal-banner]');
    await banner.getByText('Move your personal items into Acme Studio').waitFor({ timeout: 30_000 });
    await banner.getByRole('button', { name: 'Move items' }).click();
    const dialog = page.getByRole('dialog', { name: 'Move to organization' });
    await dialog.getByText('Personal item 30').waitFor();
    await shoot(page, 'account-move-dialog');
    await dialog.getByRole('button', { name: 'Move everything (30)' }).click();
    await page.getByText('Acme Studio is moving other items. Try again in a moment.').first().waitFor();
    assert.deepEqual(calls('libraryItems:moveToOrganization').map((args) => args.items.length), [25, 5]);
    // The first slice moved; the rest is still listed, and the move goes on from there.
    await dialog.getByRole('button', { name: 'Move everything (5)' }).click();
    await page.getByText('Moved into the organization').first().waitFor();
    await dialog.waitFor({ state: 'detached' });
    assert.deepEqual(calls('libraryItems:moveToOrganization').map((args) => args.items.length), [25, 5, 5]);
    assert.equal(store.personal.length, 0);
    assert.equal(await banner.count(), 0);
  });

  it("shows Settings' Library and the storage used", async () => {
    await page.getByRole('button', { name: 'Account menu' }).click();
    await page.getByRole('menuitem', { name: 'Account settings' }).click();
    const account = page.locator('[data-settings-section="account"]');
    await account.locator('[data-tenant-note]').getByText('Uploads, SOPs and the workspace pages use Acme Studio.', { exact: false }).waitFor();
    await account.getByRole('heading', { name: 'Storage used' }).waitFor();
    assert.equal(await account.locator('[data-storage-total]').textContent(), '3.4 GB');
    assert.deepEqual(await account.locator('[data-storage-row]').allTextContents(), ['Videos2.9 GB', 'Screenshots412 MB', 'SOP images96 MB']);
    await account.locator('#settings-storage').scrollIntoViewIfNeeded();
    await shoot(page, 'account-settings-library-storage');
    // The web application's pages open in a browser view of their own.
    const [storagePage] = await Promise.all([page.context().waitForEvent('page'), account.getByRole('button', { name: 'Storage on Vantorix' }).click()]);
    assert.equal(storagePage.url(), `${cloud.web.url}/settings/storage`);
    await storagePage.close();
    await page.getByRole('button', { name: 'Library', exact: true }).first().click();
    await page.locator('[data-screen="library"]').waitFor();
  });

  it('shares a video with specific people from the library', async () => {
    const menu = await menuOf('Product walkthrough');
    await menu.getByRole('menuitem', { name: 'Share…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Share video' });
    await dialog.getByRole('radio', { name: /Everyone in the organization/ }).waitFor();
    assert.equal(await dialog.getByRole('radio', { name: /Everyone in the organization/ }).getAttribute('aria-checked'), 'true');
    await dialog.getByRole('radio', { name: /Specific people/ }).click();
    await dialog.getByText('Choose at least one person to share with.').waitFor();
    await dialog.getByRole('searchbox', { name: 'Search people by name or email' }).fill('grace');
    await dialog.getByRole('checkbox', { name: /Grace Hopper/ }).check();
    await dialog.getByRole('searchbox', { name: 'Search people by name or email' }).fill('');
    await dialog.getByRole('button', { name: 'Remove Grace Hopper' }).waitFor();
    await shoot(page, 'account-sharing-people');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Sharing updated').first().waitFor();
    assert.deepEqual(calls('itemSharing:set'), [{ kind: 'video', id: VIDEO_ID, visibility: 'people', people: ['u_grace'] }]);
    // The stored record comes back, and nothing is left to save.
    await waitFor('the saved record', async () => ((await dialog.getByRole('button', { name: 'Save' }).isDisabled()) ? true : undefined));

    const link = dialog.getByRole('switch', { name: 'Anyone with the link can watch' });
    await link.click();
    await page.getByText('Sharing on').first().waitFor();
    assert.equal(await dialog.locator('[data-public-address]').inputValue(), `${cloud.web.url}/v/tok52`);
    assert.deepEqual(calls('videoShares:setVisibility'), [{ videoId: VIDEO_ID, visibility: 'public' }]);
    await dialog.getByRole('button', { name: 'Close' }).first().click();
    await dialog.waitFor({ state: 'detached' });
  });

  it("turns a screenshot's public link off from the Screenshots tab", async () => {
    await page.getByRole('tab', { name: /Screenshots/ }).click();
    await page.getByRole('button', { name: 'Options for Pricing page' }).click();
    await page.getByRole('menuitem', { name: 'Share…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Share screenshot' });
    const link = dialog.getByRole('switch', { name: 'Anyone with the link can view' });
    await link.waitFor();
    assert.equal(await dialog.locator('[data-public-address]').inputValue(), `${cloud.web.url}/s/shot52token`);
    await shoot(page, 'account-sharing-screenshot');
    await link.click();
    await page.getByText('Sharing off').first().waitFor();
    await dialog.locator('[data-public-address]').waitFor({ state: 'detached' });
    assert.deepEqual(calls('screenshots:setShared'), [{ screenshotId: SHOT_ID, shared: false }]);
    await dialog.getByRole('button', { name: 'Close' }).first().click();
    await page.getByRole('tab', { name: /All/ }).click();
  });

  it('adds the video to a client workspace and removes it after the confirmation', async () => {
    let menu = await menuOf('Product walkthrough');
    await menu.getByText('Add to client workspace').click();
    const sub = page.getByRole('menu', { name: 'Client workspaces' });
    assert.deepEqual(await sub.getByRole('menuitem').allTextContents(), ['Acme launch']);
    await shoot(page, 'account-workspace-submenu');
    await sub.getByRole('menuitem', { name: 'Acme launch' }).click();
    await page.getByText('Added to Acme launch').first().waitFor();
    assert.deepEqual(calls('agency:assignVideo'), [{ workspaceId: 'ws_launch', videoId: VIDEO_ID }]);

    menu = await menuOf('Product walkthrough');
    await menu.getByText('In workspace: Acme launch').click();
    await page.getByRole('menuitem', { name: 'Remove from workspace' }).click();
    const confirm = page.getByRole('dialog', { name: 'Remove from Acme launch?' });
    await confirm.waitFor();
    assert.deepEqual(calls('agency:unassignVideo'), []);
    await confirm.getByRole('button', { name: 'Remove' }).click();
    await page.getByText('Removed from Acme launch').first().waitFor();
    assert.deepEqual(calls('agency:unassignVideo'), [{ videoId: VIDEO_ID }]);
  });

  it("shows who can see the web copy in the editor's settings and opens the dialog from there", async () => {
    await openInEditor(page, PROJECT_ID);
    await page.getByRole('button', { name: 'Settings', exact: true }).click();
    const panel = page.locator('[data-panel="Settings"]');
    await panel.getByRole('tab', { name: 'Share' }).click();
    const row = panel.locator('[data-org-visibility]');
    await row.getByText('Who can see it on Vantorix').waitFor({ timeout: 30_000 });
    await row.getByRole('img', { name: 'Visible to: specific people' }).waitFor();
    await shoot(page, 'account-editor-visibility-row');
    await row.getByRole('button', { name: 'Change' }).click();
    const dialog = page.getByRole('dialog', { name: 'Share video' });
    assert.equal(await dialog.getByRole('radio', { name: /Specific people/ }).getAttribute('aria-checked'), 'true');
    await dialog.getByRole('button', { name: 'Remove Grace Hopper' }).waitFor();
  });
});
