import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { FRAME_QUERIES } from './support/frame_queries.js';
import { waitFor } from './support/deadline.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage } from './support/signed_in_main_page.js';
import { attachSyncBackend } from './support/sync_backend.js';

const DAY = 86_400_000;

/** The review queue as the backend keeps it, with read marks and saved clients that change as the screen writes. */
function queueStore() {
  const now = Date.now();
  const person = (id, name, kind, status) => ({ _id: id, name, kind, status });
  return {
    assigned: [
      { _id: 'rv_launch', title: 'Launch announcement', stage: 'internal', number: 2, versionId: 'main', dueAt: now + 5 * DAY, createdByName: 'Grace Hopper', waitingOnMe: true, openComments: 3, participants: [person('p1', 'Ada Lovelace', 'internal', 'pending'), person('p2', 'Alan Turing', 'internal', 'approved')] },
    ],
    all: [
      { _id: 'rv_launch', title: 'Launch announcement', stage: 'internal', number: 2, versionId: 'main', dueAt: now + 5 * DAY, createdByName: 'Grace Hopper', assignedToMe: true, openComments: 3, participants: [person('p1', 'Ada Lovelace', 'internal', 'pending'), person('p2', 'Alan Turing', 'internal', 'approved')] },
      { _id: 'rv_pricing', title: 'Pricing page tour', stage: 'final', number: 1, versionId: 'v_vertical', versionName: 'Vertical cut', dueAt: now - DAY, createdByName: 'Ada Lovelace', assignedToMe: true, changed: true, openComments: 1, participants: [person('p3', 'Kat Johnson', 'client', 'changes_requested')] },
      { _id: 'rv_onboard', title: 'Onboarding basics', stage: 'approved', number: 3, versionId: 'main', createdByName: 'Ada Lovelace', participants: [person('p4', 'Mary Jackson', 'client', 'approved')] },
    ],
    notifications: [
      { _id: 'nt_1', reviewId: 'rv_pricing', title: 'Kat Johnson requested changes', body: 'The price table flickers at 0:42. Can we hold it on screen longer?', createdAt: now - 3_600_000, read: false },
      { _id: 'nt_2', reviewId: 'rv_onboard', title: 'Mary Jackson approved Onboarding basics', body: 'Looks great, ship it.', createdAt: now - 2 * DAY, read: true },
    ],
    dashboard: {
      workspaces: 2,
      items: [
        { id: 'cut_1', workspaceId: 'ws_acme', title: 'Spring launch film', workspaceName: 'Acme launch', client: 'Acme Corp', cut: 2, stage: 'client', assignee: 'Grace Hopper', dueAt: now - DAY },
        { id: 'cut_2', workspaceId: 'ws_acme', title: 'Product teaser', workspaceName: 'Acme launch', client: 'Acme Corp', cut: 1, stage: 'approved', assignee: 'Ada Lovelace', dueAt: now - 2 * DAY },
        { id: 'cut_3', workspaceId: 'ws_bolt', title: 'Onboarding series', workspaceName: 'Bolt onboarding', client: 'Bolt Labs', cut: 3, stage: 'changes_requested', assignee: 'Alan Turing', dueAt: now + 3 * DAY },
      ],
    },
    workspaces: [
      { _id: 'ws_acme', name: 'Acme launch', client: 'Acme Corp', brandName: 'Acme', brandColor: '#e11d48', archived: false, role: 'owner' },
      { _id: 'ws_bolt', name: 'Bolt onboarding', client: 'Bolt Labs', brandName: 'Bolt', brandColor: '#16a34a', archived: true, role: 'manager' },
    ],
    contacts: [{ _id: 'ct_kat', name: 'Kat Johnson', email: 'kat@acme.test', company: 'Acme', role: 'Marketing lead', lastUsedAt: now - 3 * DAY }],
    calls: [],
  };
}

describe('the review queue in Chromium against the headless core', () => {
  let cloud;
  let sync;
  let opened;
  let page;
  const store = queueStore();
  const calls = (path) => store.calls.filter((call) => call.path === path).map((call) => call.args);
  const logged = (handlers) =>
    Object.fromEntries(Object.entries(handlers).map(([path, run]) => [path, (request) => (store.calls.push({ path, args: request.args }), run(request))]));
  /** Runs `act` and waits for the browser view it opens on the web application's `path`. */
  const openedOnTheWeb = async (act, path) => {
    const view = page.context().waitForEvent('page');
    await act();
    const browser = await view;
    await browser.waitForURL(`${cloud.web.url}${path}`);
    await browser.close();
  };
  const unread = () => store.notifications.filter((notification) => !notification.read).length;

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    sync = attachSyncBackend(cloud.backend.server, {
      accepts: (token) => cloud.state.issued.includes(token),
      queries: logged({
        ...FRAME_QUERIES,
        'reviews:badge': () => unread(),
        'reviews:queue': () => ({ assigned: store.assigned, all: store.all, notifications: store.notifications, unread: unread() }),
        'reviewContacts:list': () => store.contacts,
        'agency:dashboard': () => store.dashboard,
        'agency:workspaces': () => store.workspaces,
      }),
      mutations: logged({
        'agency:createWorkspace': ({ args }) => {
          store.workspaces = [...store.workspaces, { _id: 'ws_new', ...args, archived: false, role: 'owner' }];
          store.dashboard = { ...store.dashboard, workspaces: store.dashboard.workspaces + 1 };
          void sync.refresh();
        },
        'reviews:markRead': ({ args }) => {
          store.notifications = store.notifications.map((notification) => (args.ids === undefined || args.ids.includes(notification._id) ? { ...notification, read: true } : notification));
          void sync.refresh();
        },
        'reviewContacts:importMany': ({ args }) => {
          const lines = args.text.split('\n').filter((line) => line.includes('@'));
          for (const [index, line] of lines.entries()) store.contacts.push({ _id: `ct_new${index}`, name: line.split('<')[0].trim(), email: /<([^>]+)>/.exec(line)?.[1] ?? line.trim() });
          void sync.refresh();
          return { added: lines.length, updated: 0, invalidCount: args.text.split('\n').length - lines.length };
        },
      }),
    });
    opened = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    page = opened.page;
    await opened.played.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url, organizations: false } });
    await page.reload();
    await page.locator('[data-sidebar-item="reviews"]').click();
  });

  after(async () => {
    sync?.close();
    await opened?.close();
    await cloud?.close();
  });

  it('shows what waits on the user, then every review under its stage filters', async () => {
    const row = page.locator('[data-review-row="rv_launch"]');
    await row.getByText('Waiting on you').waitFor();
    await row.getByText(/^Round 2 · Due .* · Sent by Grace Hopper$/).waitFor();
    await shoot(page, 'reviews-assigned');
    await page.getByRole('tab', { name: /All reviews/ }).click();
    await page.getByRole('radio', { name: 'Open 2' }).waitFor();
    assert.deepEqual(await page.locator('[data-review-row]').evaluateAll((rows) => rows.map((one) => one.dataset.reviewRow)), ['rv_launch', 'rv_pricing']);
    await page.locator('[data-review-row="rv_pricing"]').getByText(/^Round 1 · Vertical cut · Overdue · .* · Sent by Ada Lovelace · edited since$/).waitFor();
    await shoot(page, 'reviews-all');
    await page.getByRole('radio', { name: 'Approved 1' }).click();
    await openedOnTheWeb(() => page.locator('[data-review-row="rv_onboard"]').click(), '/reviews/rv_onboard');
  });

  it('marks a notification read as it opens, then all of them', async () => {
    store.notifications.push({ _id: 'nt_3', reviewId: 'rv_launch', title: 'Alan Turing approved', body: 'Ready for the client.', createdAt: Date.now(), read: false });
    await sync.refresh();
    await page.getByRole('tab', { name: /Notifications/ }).click();
    await waitFor('two unread notifications', async () => ((await page.locator('[data-notification="unread"]').count()) === 2 ? true : undefined));
    await shoot(page, 'reviews-notifications');
    await openedOnTheWeb(() => page.getByRole('button', { name: /Kat Johnson requested changes/ }).click(), '/reviews/rv_pricing');
    assert.deepEqual(calls('reviews:markRead'), [{ ids: ['nt_1'] }]);
    await waitFor('one unread notification', async () => ((await page.locator('[data-notification="unread"]').count()) === 1 ? true : undefined));
    await page.getByRole('button', { name: 'Mark all read' }).click();
    await waitFor('no unread notification', async () => ((await page.locator('[data-notification="unread"]').count()) === 0 ? true : undefined));
    assert.deepEqual(calls('reviews:markRead'), [{ ids: ['nt_1'] }, {}]);
    assert.equal(await page.getByRole('button', { name: 'Mark all read' }).isDisabled(), true);
  });

  it('imports pasted clients into the saved clients', async () => {
    await page.getByRole('tab', { name: 'Saved clients' }).click();
    await page.getByText('Kat Johnson', { exact: true }).waitFor();
    await page.getByRole('button', { name: 'Paste or import' }).click();
    const pasted = 'Dorothy Vaughan <dorothy@acme.test>\nnot a contact';
    await page.getByRole('textbox', { name: 'Reviewers' }).fill(pasted);
    await shoot(page, 'reviews-import');
    await page.getByRole('button', { name: 'Import' }).click();
    await page.getByText('1 added, 0 updated, 1 line skipped').first().waitFor();
    await page.getByText('Dorothy Vaughan', { exact: true }).waitFor();
    assert.deepEqual(calls('reviewContacts:importMany'), [{ text: pasted }]);
    await shoot(page, 'reviews-saved-clients');
  });

  it('counts the client cuts on the dashboard and creates a workspace', async () => {
    await page.locator('[data-sidebar-item="clients"]').click();
    const counters = page.locator('[data-counter]');
    await page.locator('[data-cut="cut_1"]').waitFor();
    assert.deepEqual(await counters.allTextContents(), ['Client workspaces2', 'Overdue feedback1', 'Changes requested1', 'Ready for delivery1']);
    await page.locator('[data-cut="cut_1"]').getByText(/ · overdue$/).waitFor();
    assert.equal(await page.locator('[data-cut="cut_2"]').getByText(/overdue/).count(), 0);
    await shoot(page, 'clients-dashboard');
    await page.getByRole('button', { name: 'New client workspace' }).click();
    const dialog = page.getByRole('dialog', { name: 'New client workspace' });
    await dialog.getByRole('textbox', { name: 'Workspace name' }).fill('Cobalt rebrand');
    await dialog.getByRole('textbox', { name: 'Client' }).fill('Cobalt Inc');
    await dialog.getByRole('textbox', { name: 'Brand name' }).fill('Cobalt');
    await shoot(page, 'clients-new-workspace');
    await dialog.getByRole('button', { name: 'Create workspace' }).click();
    await page.getByText('Client workspace created').first().waitFor();
    await page.locator('[data-workspace="ws_new"]').getByText('Cobalt rebrand').waitFor();
    assert.deepEqual(calls('agency:createWorkspace'), [{ name: 'Cobalt rebrand', client: 'Cobalt Inc', brandName: 'Cobalt', brandColor: '#2563eb' }]);
    await page.getByText('Client workspaces3').waitFor();
  });
});
