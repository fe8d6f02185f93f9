import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { startApplication } from './support/application.js';
import { startBrowser } from './support/browser.js';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { shoot as shootPage } from './support/screenshots.js';

const WINDOW_CLIENT = '/assets/window_client.js';
const PROJECT = '0f8e1c2a-3b4d-4e5f-8a9b-0c1d2e3f4a5b';

describe("the main window's frame for a signed-out user", () => {
  let app;
  let browser;
  let page;
  // The page's events connections, passed through to the core.
  const eventSockets = [];

  const screen = (name) => page.locator(`[data-screen="${name}"]`);
  const shoot = (name) => shootPage(page, name);

  before(async () => {
    app = await startApplication();
    browser = await startBrowser();
    page = await browser.context.newPage();
    await page.routeWebSocket(/\/events(\?|$)/, (socket) => {
      socket.connectToServer();
      eventSockets.push(socket);
    });
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.goto(app.mainUrl);
    await screen('library').waitFor();
  });

  after(async () => {
    await browser?.close();
    await app?.stop();
  });

  it('draws the sidebar, the search, the record button and the sign-in button', async () => {
    const items = await page.locator('[data-sidebar-item]').evaluateAll((rows) => rows.map((row) => row.dataset.sidebarItem));
    assert.deepEqual(items, ['clients', 'record', 'library', 'reviews', 'transcripts', 'analytics']);
    assert.equal(await page.locator('[data-sidebar-item="library"]').getAttribute('aria-current'), 'page');
    // Signed out: only "All items" (with the empty library's count) under the library, no badge,
    // "New folder" disabled.
    await page.locator('[data-library-view="all"]').getByText('0', { exact: true }).waitFor();
    const views = await page.locator('[data-library-view]').evaluateAll((rows) => rows.map((row) => row.textContent));
    assert.deepEqual(views, ['All items0']);
    assert.equal(await page.locator('[aria-label$="unread review updates"]').count(), 0);
    assert.ok(await page.locator('[data-library-view-action]').isDisabled());
    assert.equal(await page.locator('[data-workspace-search]').getAttribute('placeholder'), 'Search your library');
    assert.equal((await page.locator('[data-record-button]').textContent()).trim(), 'New recording');
    // The core has no account yet: the sign-in button settles instead of spinning for ever.
    const signIn = page.locator('[data-account-sign-in]');
    await signIn.locator('.lucide-log-in').waitFor();
    assert.equal((await signIn.textContent()).trim(), 'Sign in to Vantorix');
    await shoot('library');
  });

  it('tells why "New folder" is disabled', async () => {
    await page.locator('span:has(> [data-library-view-action])').hover();
    const tip = page.getByRole('tooltip');
    await tip.waitFor();
    assert.equal(await tip.textContent(), 'Folders are on Vantorix: sign in to make one');
    await shoot('new-folder-tooltip');
    await page.mouse.move(900, 600, { steps: 8 });
    await tip.waitFor({ state: 'detached' });
  });

  it('opens the capture menu with the other ways to capture', async () => {
    await page.getByRole('button', { name: 'More ways to capture' }).click();
    const menu = page.getByRole('menu', { name: 'Capture', exact: true });
    await menu.waitFor();
    const entries = await menu.getByRole('menuitem').evaluateAll((rows) => rows.map((row) => row.textContent));
    assert.deepEqual(entries, [
      'Record videoScreen, camera or both',
      'Start an SOP captureDo the task: each click becomes a step (Alt+Super+Shift+8)',
      'Take a screenshotArea, window or screen (Alt+Super+Shift+3)',
    ]);
    await shoot('capture-menu');
    await page.keyboard.press('Escape');
    await menu.waitFor({ state: 'detached' });
  });

  it('changes the screen from the sidebar, the library views and the settings button', async () => {
    await page.locator('[data-sidebar-item="transcripts"]').click();
    await screen('transcripts').waitFor();
    assert.equal(await page.locator('[data-sidebar-item="transcripts"]').getAttribute('aria-current'), 'page');
    assert.equal(await page.locator('[data-library-view]').count(), 0);

    await page.locator('[data-sidebar-item="analytics"]').click();
    await page.getByRole('heading', { name: 'Analytics' }).waitFor();
    const gate = page.locator('[data-cloud-state="signed-out"]');
    await gate.waitFor();
    assert.match(await gate.textContent(), /Sign in to see views and shares for the videos you share on Vantorix\./);
    await shoot('analytics');

    await page.locator('[data-sidebar-item="library"]').click();
    await screen('library').waitFor();
    await page.locator('[data-library-view="all"]').click();
    await screen('library').waitFor();
    assert.equal(await page.locator('[data-library-view="all"]').getAttribute('aria-current'), 'true');

    await page.locator('[data-sidebar-settings]').click();
    await screen('settings').waitFor();
    await page.getByRole('button', { name: 'Library' }).click();
    await screen('library').waitFor();
  });

  it('leads search typed on another screen to the library', async () => {
    await page.locator('[data-sidebar-item="reviews"]').click();
    await screen('reviews').waitFor();
    await page.locator('[data-workspace-search]').fill('quarterly demo');
    await screen('library').waitFor();
    assert.equal(await page.locator('[data-workspace-search]').inputValue(), 'quarterly demo');
    await page.getByRole('button', { name: 'Clear search' }).click();
    assert.equal(await page.locator('[data-workspace-search]').inputValue(), '');
  });

  it('opens the project that show_main names', async () => {
    await writeRecording(app.libraryDir, PROJECT, { title: 'Frame walkthrough', seconds: 2 });
    await page.evaluate(
      async ({ module, project }) => {
        const { browserNetwork, create_window_client } = await import(module);
        await create_window_client(location.href, browserNetwork()).desktop_api.showMain(project);
      },
      { module: WINDOW_CLIENT, project: PROJECT },
    );
    const editor = page.locator(`[data-screen="editor"][data-project-id="${PROJECT}"]`);
    await editor.locator('[data-editor-state="ready"]').waitFor({ timeout: 30_000 });
    assert.equal(await editor.locator('[data-editor-title]').textContent(), 'Frame walkthrough');
  });

  it('opens the guide draft and the settings section that "open-sop" and "open-settings" bring through the bridge', async () => {
    // The core relays no page's "open-…" events and sends "open-sop" only at the end of a guide
    // capture, so these frames are put on the window's own events connection, as the core writes
    // them; everything else on it still goes to and comes from the core.
    let frameId = 1_000_000;
    const emit = (event, payload) => {
      for (const socket of eventSockets) socket.send(JSON.stringify({ event, id: frameId++, payload }));
    };
    const settingsScroll = () =>
      page.evaluate(() => document.querySelector('[data-settings-section]').closest('.overflow-y-auto').scrollTop);

    emit('open-sop', { id: 'draft7' });
    // No such draft exists: the review shows why it cannot open it, and the way back.
    await screen('sop').getByRole('button', { name: 'Back to the library' }).waitFor();

    emit('open-settings', { section: 'account' });
    await page.locator('[data-screen="settings"][data-open-section="account"]').waitFor();
    await waitFor('the account section at the top', async () => ((await settingsScroll()) > 0 ? true : undefined));
    // A section the settings screen does not know opens it at its top.
    emit('open-settings', { section: 'nowhere' });
    await page.locator('[data-screen="settings"][data-open-section=""]').waitFor();
    await waitFor('the settings at their top', async () => ((await settingsScroll()) === 0 ? true : undefined));
    // Odd payloads break no listener: the next request still arrives.
    emit('open-sop', { draft: 'x' });
    emit('open-project', null);
    emit('open-settings', { section: 'general' });
    await page.locator('[data-screen="settings"][data-open-section="general"]').waitFor();
    await page.keyboard.press('Escape');
    await screen('library').waitFor();
  });

  it('opens the settings that the tray asks for', async () => {
    await app.control('tray-click', { id: 'settings' });
    await page.locator('[data-screen="settings"][data-open-section="general"]').waitFor();
    assert.equal(await page.locator('[data-settings-nav="general"]').getAttribute('aria-current'), 'true');
  });
});
