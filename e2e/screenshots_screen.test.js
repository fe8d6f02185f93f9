import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { waitFor } from './support/deadline.js';
import { PlayedLibraryWindow } from './support/library_window.js';
import { shoot } from './support/screenshots.js';
import { startSecretService } from './support/secret_service.js';
import { attachSyncBackend, BackendFailure } from './support/sync_backend.js';

const run = promisify(execFile);
const DAY = 86_400_000;
const ROADMAP_TOKEN = '5f3a9c0b7e21d4a68b90c1f2';
const GONE_TOKEN = '0123456789abcdef01234567';
/** The age of a file made at the start of the run, on a machine that may be slow. */
const RECENT = '(just now|\\d+m ago)';

/** A gradient picture as a PNG, drawn by ImageMagick. */
const picture = (path, from, to) => run('convert', ['-size', '1280x800', `gradient:${from}-${to}`, path]);

describe('the Screenshots screen with the backend in Chromium against the headless application', () => {
  let keyring;
  let cloud;
  let sync;
  let app;
  let played;
  let browser;
  let page;
  let folder;
  /** Serves the uploads' pictures, as the backend's file store would. */
  let pictures;
  /** The requests the picture store received (the page's and the core's), and the picture of "Team photo". */
  const pictureRequests = [];
  let teamBytes;
  /** The backend's screenshots, as `screenshots:list` answers them. */
  let shots = [];
  /** Holds the first answer of the list back until the test has seen the loading line. */
  let releaseList;
  const listHeld = new Promise((done) => (releaseList = done));

  const entry = (key) => page.locator(`[data-screenshot-entry="${key}"]`);
  const keys = () => page.locator('[data-screenshot-entry]').evaluateAll((items) => items.map((item) => item.dataset.screenshotEntry));
  const footer = (key) => entry(key).locator('span.text-fg-faint').textContent();
  const menuOf = async (title) => {
    await page.getByRole('button', { name: `Options for ${title}` }).click();
    const menu = page.getByRole('menu');
    await menu.waitFor();
    return menu;
  };
  const closeMenu = async () => {
    await page.keyboard.press('Escape');
    await page.getByRole('menu').waitFor({ state: 'detached' });
  };

  before(async () => {
    keyring = await startSecretService();
    cloud = await startCloudStandIns({ sessionMode: true });
    sync = attachSyncBackend(cloud.backend.server, {
      // Only a signed-in client sees the list, as the backend keeps it per user.
      accepts: (token) => cloud.state.issued.includes(token),
      queries: {
        // What the workspace frame around the screen asks of every signed-in user.
        'adminSettings:viewer': () => ({ isAdmin: false }),
        'vantorixV2:workspace': () => ({ folders: [] }),
        'reviews:badge': () => 0,
        'screenshots:list': async ({ token }) => {
          if (token === null) throw new Error('Not signed in');
          await listHeld;
          return shots;
        },
      },
      mutations: {},
    });
    app = await startApplication({ env: { DBUS_SESSION_BUS_ADDRESS: keyring.environment.DBUS_SESSION_BUS_ADDRESS } });
    played = await PlayedLibraryWindow.open(app.mainUrl);
    await played.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url } });

    folder = join(app.libraryDir, 'Screenshots');
    await mkdir(folder, { recursive: true });
    // Oldest first, so the birth times give the order Sketch, Old draft, Roadmap.
    await picture(join(folder, 'Roadmap.png'), '#3d5a80', '#98c1d9');
    // The share link as an older build wrote it: upper-case token, a trailing "/".
    await writeFile(join(folder, 'Roadmap.share.json'), JSON.stringify({ shareUrl: `${cloud.web.url}/s/${ROADMAP_TOKEN.toUpperCase()}/`, uploadedAt: Date.now() - DAY }));
    await new Promise((done) => setTimeout(done, 20));
    await picture(join(folder, 'Old draft.png'), '#ee6c4d', '#f7c59f');
    await writeFile(join(folder, 'Old draft.share.json'), JSON.stringify({ shareUrl: `${cloud.web.url}/s/${GONE_TOKEN}`, uploadedAt: Date.now() - 2 * DAY }));
    await new Promise((done) => setTimeout(done, 20));
    await picture(join(folder, 'Sketch.png'), '#293241', '#e0fbfc');
    const teamPicture = join(app.home, 'team.png');
    await picture(teamPicture, '#98c1d9', '#3d5a80');
    teamBytes = await readFile(teamPicture);
    pictures = createServer((request, response) => {
      pictureRequests.push({ method: request.method, url: request.url, headers: request.headers });
      response.writeHead(200, { 'content-type': 'image/png' });
      response.end(teamBytes);
    });
    await new Promise((done) => pictures.listen(0, '127.0.0.1', done));
    shots = [
      { _id: 'shotRoadmap', title: 'Roadmap', createdAt: Date.now() - DAY, shareToken: ROADMAP_TOKEN, shared: true, url: '', width: 1280, height: 800, sizeBytes: 4096 },
      { _id: 'shotTeam', title: 'Team photo', createdAt: Date.now() - 3 * DAY, shareToken: 'aa11bb22cc33dd44ee55ff66', shared: false, url: `http://127.0.0.1:${pictures.address().port}/team.png`, width: 1600, height: 900, sizeBytes: 2_500_000 },
    ];

    browser = await startBrowser();
    page = await browser.context.newPage();
    await page.setViewportSize({ width: 1280, height: 860 });
  });

  after(async () => {
    played?.close();
    sync?.close();
    await browser?.close();
    await app?.stop();
    await cloud?.close();
    await keyring?.close();
    await new Promise((done) => (pictures ? pictures.close(done) : done()));
  });

  it('lists the folder and asks to sign in for the uploads while signed out', async () => {
    await page.goto(app.mainUrl);
    await page.getByRole('tab', { name: 'Screenshots' }).click();
    await entry(`local:${join(folder, 'Sketch.png')}`).waitFor();
    await page.getByText('Sign in to see and manage the screenshots you uploaded', { exact: false }).waitFor();
    // The share records alone: Roadmap and Old draft count as uploaded until the backend says otherwise.
    assert.match(await footer(`local:${join(folder, 'Roadmap.png')}`), new RegExp(`^On this computer · Uploaded · ${RECENT}$`));
    assert.equal(sync.received.length, 0, 'nothing talks to the backend while signed out');
    await shoot(page, 'screenshots-cloud-signed-out');
  });

  it('signs its backend client in with the core tokens and shows the loading line until the list arrives', async () => {
    assert.equal(await played.invoke('sign_in'), null);
    const opened = await app.hostLine('the sign-in page opened', (line) => line.op === 'open' && line.url.includes('/desktop/sign-in'));
    assert.equal((await fetch(opened.url, { redirect: 'follow' })).status, 200);

    await page.getByText('Loading Vantorix screenshots…').waitFor();
    const [authenticate] = await waitFor('the client to sign in', () => {
      const user = sync.of('Authenticate').filter((message) => message.tokenType === 'User');
      return user.length > 0 ? user : undefined;
    });
    // The token the core obtained from the web application for this account, nothing else.
    assert.ok(cloud.state.issued.includes(authenticate.value));
    // Handed to the page, never written to the core's output or host log.
    const logged = app.output() + JSON.stringify(await app.hostLines());
    for (const token of cloud.state.issued) assert.ok(!logged.includes(token.split('.').at(-1)), 'an access token was logged');
    const added = sync.of('ModifyQuerySet').flatMap((message) => message.modifications.filter((change) => change.udfPath === 'screenshots:list'));
    assert.deepEqual(added.map(({ type, args }) => ({ type, args })), [{ type: 'Add', args: [{}] }]);
    await shoot(page, 'screenshots-cloud-loading');
    releaseList();
  });

  it('pairs screenshots by share token, marks a gone link and lists the upload kept only on Vantorix', async () => {
    const team = entry('cloud:shotTeam');
    await team.waitFor();
    assert.deepEqual(await keys(), [
      `local:${join(folder, 'Sketch.png')}`,
      `local:${join(folder, 'Old draft.png')}`,
      `local:${join(folder, 'Roadmap.png')}`,
      'cloud:shotTeam',
    ]);
    await page.getByText('Loading Vantorix screenshots…').waitFor({ state: 'detached' });
    assert.match(await footer(`local:${join(folder, 'Roadmap.png')}`), new RegExp(`^On this computer · On Vantorix · ${RECENT}$`));
    // Its upload is gone from the list: no longer "Uploaded", and it may be uploaded again.
    assert.match(await footer(`local:${join(folder, 'Old draft.png')}`), new RegExp(`^On this computer · ${RECENT}$`));
    assert.match(await footer(`local:${join(folder, 'Sketch.png')}`), new RegExp(`^On this computer · ${RECENT}$`));
    assert.equal(await footer('cloud:shotTeam'), 'On Vantorix · 3d ago');
    await team.getByText('Screenshot · 1600×900').waitFor();

    const roadmap = await menuOf('Roadmap');
    const roadmapEntries = await roadmap.getByRole('menuitem').allTextContents();
    assert.deepEqual(
      roadmapEntries.filter((text) => ['Turn link off', 'Copy link', 'Open the share page', 'Upload to Vantorix', 'Move to Trash', 'Delete from Vantorix'].includes(text)),
      ['Turn link off', 'Copy link', 'Open the share page', 'Move to Trash', 'Delete from Vantorix'],
    );
    await roadmap.getByText('Link on').waitFor();
    await shoot(page, 'screenshots-cloud-paired-menu');
    await closeMenu();

    const gone = await menuOf('Old draft');
    const goneEntries = await gone.getByRole('menuitem').allTextContents();
    assert.ok(goneEntries.includes('Upload to Vantorix'));
    assert.ok(!goneEntries.includes('Copy link') && !goneEntries.includes('Delete from Vantorix'));
    await closeMenu();

    const onlyCloud = await menuOf('Team photo');
    const teamEntries = await onlyCloud.getByRole('menuitem').allTextContents();
    assert.equal(teamEntries[0], 'Annotate a copy on this computer');
    assert.ok(teamEntries.includes('Turn link on') && !teamEntries.includes('Copy link') && !teamEntries.includes('Move to Trash'));
    await onlyCloud.getByText('Link off').waitFor();
    await closeMenu();
    await shoot(page, 'screenshots-cloud-merged');
  });

  it('turns a link on through the backend and shows the backend sentence when it refuses', async () => {
    sync.script.mutations['screenshots:setShared'] = ({ args }) => {
      if (args.screenshotId === 'shotRoadmap') throw new BackendFailure({ message: 'Links are turned off for this workspace' });
      shots = shots.map((shot) => (shot._id === args.screenshotId ? { ...shot, shared: args.shared } : shot));
      return null;
    };
    await (await menuOf('Team photo')).getByRole('menuitem', { name: 'Turn link on' }).click();
    await page.getByText('Link turned on').waitFor();
    const turnedOn = sync.of('Mutation').at(-1);
    assert.equal(turnedOn.udfPath, 'screenshots:setShared');
    assert.deepEqual(turnedOn.args, [{ screenshotId: 'shotTeam', shared: true }]);
    const team = await menuOf('Team photo');
    await team.getByText('Link on').waitFor();
    await team.getByRole('menuitem', { name: 'Copy link' }).waitFor();
    await closeMenu();

    await (await menuOf('Roadmap')).getByRole('menuitem', { name: 'Turn link off' }).click();
    await page.getByText('Links are turned off for this workspace', { exact: true }).waitFor();
    await shoot(page, 'screenshots-cloud-refused');
    const roadmap = await menuOf('Roadmap');
    await roadmap.getByText('Link on').waitFor();
    await closeMenu();
  });

  it('annotates a copy of an upload on this computer: the picture lands in the folder with its link, pairs with the upload and opens in the editor', async () => {
    // What the core asks the backend for, over its own HTTP calls, to find the picture's address.
    cloud.functions['screenshots:list'] = () => shots;
    // The notices of the test before have gone, so the pictures show this test alone.
    await page.locator('[data-sonner-toast]').first().waitFor({ state: 'detached', timeout: 15_000 });
    const editorLines = async () => (await app.hostLines()).filter((line) => line.op === 'create' && line.label === 'screenshot-editor');
    const editorsBefore = (await editorLines()).length;
    await (await menuOf('Team photo')).getByRole('menuitem', { name: 'Annotate a copy on this computer' }).click();
    const opened = await waitFor('the screenshot editor window', async () => (await editorLines())[editorsBefore], 30_000);

    const copy = join(folder, 'Team photo.png');
    assert.ok((await readFile(copy)).equals(teamBytes), 'the copy is the uploaded picture');
    const record = JSON.parse(await readFile(join(folder, 'Team photo.share.json'), 'utf8'));
    assert.equal(record.shareUrl, `${cloud.web.url}/s/aa11bb22cc33dd44ee55ff66`);
    const listed = cloud.backend
      .to('/api/query')
      .map((request) => JSON.parse(request.body))
      .filter((call) => call.path === 'screenshots:list');
    assert.deepEqual(listed.map((call) => call.args), [{}]);
    // The core asks the store itself (the page only shows the picture), without the person's token.
    const fetched = pictureRequests.filter((request) => request.headers['user-agent'].startsWith('VantorixDesktop/'));
    assert.deepEqual(fetched.map((request) => [request.method, request.url, request.headers.authorization]), [['GET', '/team.png', undefined]]);

    const copyKey = `local:${copy}`;
    await waitFor('the copy to pair with its upload', async () => (new RegExp(`^On this computer · On Vantorix · ${RECENT}$`).test(await footer(copyKey)) ? true : undefined));
    await entry('cloud:shotTeam').waitFor({ state: 'detached' });
    await shoot(page, 'screenshots-cloud-annotated-copy');

    const editor = await browser.context.newPage();
    await editor.setViewportSize({ width: Math.round(opened.width), height: Math.round(opened.height) });
    await editor.goto(opened.url);
    await editor.locator('[data-screenshot-editor]').waitFor({ timeout: 60_000 });
    await editor.locator('[data-editor-canvas] canvas').waitFor();
    await shoot(editor, 'screenshots-cloud-annotated-copy-editor');
    await editor.close();
    await app.control('close-window', { label: 'screenshot-editor' });

    // The copy goes again, so the upload stands alone for the tests after this one.
    await played.invoke('delete_screenshot', { path: copy });
    await entry('cloud:shotTeam').waitFor();
  });

  it('deletes from Vantorix only once confirmed, leaving the local copy with its link gone', async () => {
    sync.script.mutations['screenshots:remove'] = ({ args }) => {
      shots = shots.filter((shot) => shot._id !== args.screenshotId);
      return null;
    };
    await (await menuOf('Team photo')).getByRole('menuitem', { name: 'Delete from Vantorix' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('Delete “Team photo” from Vantorix? Its link stops working and this cannot be undone. A copy on this computer stays.').waitFor();
    await shoot(page, 'screenshots-cloud-delete-confirmation');
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await dialog.waitFor({ state: 'detached' });
    assert.equal(sync.of('Mutation').filter((message) => message.udfPath === 'screenshots:remove').length, 0);

    await (await menuOf('Team photo')).getByRole('menuitem', { name: 'Delete from Vantorix' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Delete from Vantorix' }).click();
    await page.getByText('Deleted from Vantorix').waitFor();
    await entry('cloud:shotTeam').waitFor({ state: 'detached' });

    await (await menuOf('Roadmap')).getByRole('menuitem', { name: 'Delete from Vantorix' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Delete from Vantorix' }).click();
    const roadmapKey = `local:${join(folder, 'Roadmap.png')}`;
    await waitFor('the Roadmap to lose its upload', async () => (new RegExp(`^On this computer · ${RECENT}$`).test(await footer(roadmapKey)) ? true : undefined));
    assert.deepEqual(
      sync.of('Mutation').filter((message) => message.udfPath === 'screenshots:remove').map((message) => message.args),
      [[{ screenshotId: 'shotTeam' }], [{ screenshotId: 'shotRoadmap' }]],
    );
    const roadmap = await menuOf('Roadmap');
    await roadmap.getByRole('menuitem', { name: 'Upload to Vantorix' }).waitFor();
    await closeMenu();
  });

  it('uploads a screenshot of this computer, keeps its link beside it and pairs it with the upload', async () => {
    const token = 'c0ffee00c0ffee00c0ffee00';
    cloud.functions['screenshots:create'] = ({ title, storageId, shared, width, height }) => {
      shots = [...shots, { _id: 'shotSketch', title, createdAt: Date.now(), shareToken: token, shared, url: '', width, height, sizeBytes: cloud.stored.get(storageId).bytes.length }];
      void sync.refresh();
      return { shareToken: token };
    };
    await (await menuOf('Sketch')).getByRole('menuitem', { name: 'Upload to Vantorix' }).click();
    await page.getByText('Screenshot uploaded · link copied').waitFor();

    const created = cloud.backend
      .to('/api/action')
      .map((request) => JSON.parse(request.body))
      .filter((call) => call.path === 'screenshots:create');
    assert.equal(created.length, 1);
    const { storageId, ...args } = created[0].args;
    assert.deepEqual(args, { title: 'Sketch', shared: true, width: 1280, height: 800 });
    // The file reached the store whole, in parts PUT without the person's token.
    const stored = cloud.stored.get(storageId);
    assert.deepEqual([stored.fileName, stored.contentType], ['Sketch.png', 'image/png']);
    assert.ok(stored.bytes.equals(await readFile(join(folder, 'Sketch.png'))), 'the stored bytes are the screenshot');
    const record = JSON.parse(await readFile(join(folder, 'Sketch.share.json'), 'utf8'));
    assert.equal(record.shareUrl, `${cloud.web.url}/s/${token}`);

    const sketchKey = `local:${join(folder, 'Sketch.png')}`;
    await waitFor('the Sketch to pair with its upload', async () => (new RegExp(`^On this computer · On Vantorix · ${RECENT}$`).test(await footer(sketchKey)) ? true : undefined));
    const sketch = await menuOf('Sketch');
    await sketch.getByRole('menuitem', { name: 'Copy link' }).waitFor();
    await sketch.getByText('Link on').waitFor();
    await closeMenu();
    await shoot(page, 'screenshots-cloud-uploaded');

    // The backend forgets it again, so the next test starts from an empty list.
    shots = shots.filter((shot) => shot._id !== 'shotSketch');
    await sync.refresh();
  });

  it('shows "Nothing matches" for a search and "No screenshots yet" once the folder and the uploads are empty', async () => {
    await page.getByLabel('Search your library').fill('invoice');
    await page.getByText('Nothing matches').waitFor();
    await shoot(page, 'screenshots-cloud-nothing-matches');
    await page.getByLabel('Search your library').fill('');

    for (const name of ['Roadmap.png', 'Old draft.png', 'Sketch.png']) await played.invoke('delete_screenshot', { path: join(folder, name) });
    await page.locator('[data-library-empty="screenshots"]').getByText('No screenshots yet').waitFor();
    await shoot(page, 'screenshots-cloud-empty');
  });

  it('asks to sign in again once the backend refuses every fresh token after its token expired', async () => {
    sync.script.accepts = () => false;
    const issued = cloud.state.issued.length;
    await sync.expire();
    await page.getByText('Sign in to Vantorix again').waitFor();
    await page.getByText('Your Vantorix sign-in has ended. Sign in again to see and manage the screenshots you uploaded.').waitFor();
    // Each new try carried a token the core fetched afresh for it.
    const tried = sync.of('Authenticate').filter((message) => message.tokenType === 'User').slice(-1)[0];
    assert.ok(cloud.state.issued.length > issued);
    assert.ok(cloud.state.issued.slice(issued).includes(tried.value));
    await shoot(page, 'screenshots-cloud-sign-in-ended');
  });

  it('connects again after the user signs in again from the notice', async () => {
    sync.script.accepts = (token) => cloud.state.issued.includes(token);
    shots = [{ _id: 'shotBack', title: 'Back again', createdAt: Date.now() - DAY, shareToken: 'bb'.repeat(12), shared: true, url: '' }];
    const opens = (await app.hostLines()).filter((line) => line.op === 'open' && line.url.includes('/desktop/sign-in')).length;
    await page.getByRole('button', { name: 'Sign in to Vantorix' }).click();
    const opened = await waitFor('a second sign-in page', async () =>
      (await app.hostLines()).filter((line) => line.op === 'open' && line.url.includes('/desktop/sign-in'))[opens]);
    assert.equal((await fetch(opened.url, { redirect: 'follow' })).status, 200);
    await entry('cloud:shotBack').waitFor();
    await page.getByText('Sign in to Vantorix again').waitFor({ state: 'detached' });
  });
});
