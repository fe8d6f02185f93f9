import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openCloudScreen } from './support/cloud_screen.js';
import { waitFor } from './support/deadline.js';
import { shoot } from './support/screenshots.js';

const DAY = 86_400_000;

/** Links, submissions, reports and capture sites as the backend keeps them, changed by the screen's calls. */
function linksStore() {
  const now = Date.now();
  return {
    links: [
      { _id: 'l_checkout', name: 'Checkout bug', instructions: 'Show us the checkout failing', status: 'open', enabled: true, bugReport: { formatId: 'default' }, uses: 2, maxUses: 5, createdAt: now - 5 * DAY, expiresAt: now + 7 * DAY, mine: true, canManage: true, token: 'tok_checkout' },
      { _id: 'l_demo', name: 'Demo feedback', instructions: 'Walk through the new dashboard', status: 'open', enabled: true, uses: 1, createdAt: now - 9 * DAY, createdBy: 'Grace Hopper', canManage: true, token: 'tok_demo' },
    ],
    submissions: [
      { _id: 's_kat', linkId: 'l_checkout', videoId: 'v_kat', guestName: 'Kat Johnson', createdAt: now - 2 * DAY, durationMs: 61_200, seen: true },
      { _id: 's_bo', linkId: 'l_checkout', videoId: 'v_bo', guestEmail: 'bo@shop.test', description: 'Cart empties on refresh', createdAt: now - 3_600_000, durationMs: 42_000, seen: false },
      { _id: 's_ann', linkId: 'l_demo', videoId: 'v_ann', guestName: 'Ann Lee', videoTitle: 'Dashboard tour', createdAt: now - 8 * DAY, durationMs: 95_000, seen: true },
    ],
    reports: [{ _id: 'r_pay', videoId: 'v_kat', linkId: 'l_checkout', title: 'Pay button does nothing', guestName: 'Kat Johnson', createdAt: now - 2 * DAY, durationMs: 61_200, severity: 'high', status: 'awaiting_draft' }],
    sites: [],
    formats: [
      {
        id: 'default',
        name: 'Standard bug report',
        isDefault: true,
        builtIn: true,
        sections: [
          { id: 'summary', label: 'Summary', kind: 'text', required: true },
          { id: 'steps', label: 'Steps to reproduce', kind: 'steps', required: true },
          { id: 'severity', label: 'Severity', kind: 'select', options: ['Critical', 'High', 'Medium', 'Low'] },
        ],
      },
    ],
  };
}

describe('recording links and capture sites in Chromium against the headless core', () => {
  let screen;
  let page;
  const store = linksStore();
  const calls = (path) => screen.calls(path);

  before(async () => {
    screen = await openCloudScreen({
      features: { recordingLinks: true },
      functions: ({ refresh }) => {
        const changed = (value) => (void refresh(), value);
        return {
          queries: {
            'recordingLinks:list': () => ({ enabled: true, secretConfigured: true, captureSites: store.sites.length, links: store.links, submissions: store.submissions }),
            'bugReports:list': () => ({ enabled: true, reports: store.reports }),
            'captureSites:list': () => ({ sites: store.sites, links: store.links.map((link) => ({ id: link._id, name: link.name })), inSite: { name: 'In-site bug reports' }, appName: 'Vantorix', emailAvailable: false }),
            'recordingLinks:reportFormats': () => [{ id: 'default', name: 'Standard bug report', sections: ['steps', 'expected', 'actual'], builtIn: true }],
            'bugReports:formats': () => ({ formats: store.formats, canEditFormats: true }),
          },
          mutations: {
            'bugReports:saveFormat': ({ args }) => {
              store.formats.push({ id: `f${store.formats.length + 1}`, ...args, isDefault: false, builtIn: false, archived: false });
              return changed(null);
            },
            'bugReports:setDefaultFormat': ({ args }) => {
              for (const format of store.formats) format.isDefault = format.id === args.formatId;
              return changed(null);
            },
            'recordingLinks:markSeen': ({ args }) => {
              for (const submission of store.submissions) if (args.submissionIds.includes(submission._id)) submission.seen = true;
              return changed(null);
            },
            'recordingLinks:create': ({ args }) => {
              store.links.push({ _id: 'l_new', ...args, status: 'open', enabled: true, uses: 0, createdAt: Date.now(), mine: true, canManage: true, token: 'tok_new' });
              return changed({ token: 'tok_new' });
            },
            'captureSites:create': ({ args }) => {
              store.sites.push({ _id: 'cs_shop', ...args, capture: { console: true, network: true, actions: true, bodies: false }, enabled: true, canManage: true, publicKey: 'pk_shop_123' });
              return changed({ id: 'cs_shop' });
            },
          },
        };
      },
    });
    page = screen.page;
    await page.locator('[data-sidebar-item="recordingLinks"]').click();
  });

  after(async () => {
    await screen?.close();
  });

  it('lists each link with what came through it, filters and searches, and marks new recordings seen', async () => {
    const checkout = page.locator('[data-link-group="l_checkout"]');
    await checkout.locator('[data-link-item="s_bo"]').getByText('New').waitFor();
    await checkout.getByText(/^2 of 5 recordings · 1 to draft · Expires .* · Show us the checkout failing$/).waitFor();
    assert.deepEqual(await checkout.locator('[data-link-item]').evaluateAll((items) => items.map((item) => item.dataset.linkItem)), ['s_bo', 'r_pay']);
    await checkout.locator('[data-link-item="r_pay"]').getByText('Kat Johnson · ', { exact: false }).waitFor();
    await shoot(page, 'links-list');
    await waitFor('the new recording marked seen', async () => (calls('recordingLinks:markSeen').length === 1 ? true : undefined), 10_000);
    assert.deepEqual(calls('recordingLinks:markSeen'), [{ submissionIds: ['s_bo'] }]);
    await checkout.locator('[data-link-item="s_bo"]').getByText('New').waitFor({ state: 'detached' });

    await page.getByRole('radio', { name: 'Links only 1' }).click();
    await page.locator('[data-link-group="l_checkout"]').waitFor({ state: 'detached' });
    await page.getByText('Showing 1 of 2 links.').waitFor();
    await page.getByRole('radio', { name: 'All 2' }).click();
    await page.getByRole('searchbox', { name: 'Search links', exact: true }).fill('pay button');
    await checkout.locator('[data-link-item]').first().waitFor();
    assert.deepEqual(await page.locator('[data-link-item]').evaluateAll((items) => items.map((item) => item.dataset.linkItem)), ['r_pay']);
    await page.getByRole('searchbox', { name: 'Search links', exact: true }).fill('nothing like this');
    await page.getByText('No links match').waitFor();
    await shoot(page, 'links-no-match');
    await page.getByRole('button', { name: 'Clear filters' }).click();
    await page.locator('[data-link-group="l_demo"]').waitFor();
  });

  it('creates a link with no expiry and no maximum, and shows its address', async () => {
    await page.getByRole('button', { name: 'New link' }).click();
    const dialog = page.getByRole('dialog', { name: 'Request a recording' });
    await dialog.getByRole('textbox', { name: 'Name' }).fill('Billing issue');
    await dialog.getByRole('textbox', { name: 'Instructions (optional)' }).fill('Show us where the invoice goes wrong.');
    await dialog.getByRole('combobox', { name: 'Expires' }).click();
    await page.getByRole('option', { name: 'No expiry' }).click();
    await dialog.getByRole('checkbox', { name: 'Log as bug report' }).check();
    await dialog.getByRole('combobox', { name: 'Report format' }).getByText('Standard bug report (built in)').waitFor();
    await shoot(page, 'links-new-link');
    await dialog.getByRole('button', { name: 'Create link' }).click();
    const ready = page.getByRole('dialog', { name: 'Your link is ready' });
    await ready.locator('[data-link-address]').waitFor();
    assert.equal(await ready.locator('[data-link-address]').inputValue(), `${screen.cloud.web.url}/r/tok_new`);
    await shoot(page, 'links-link-ready');
    assert.deepEqual(calls('recordingLinks:create'), [
      { name: 'Billing issue', instructions: 'Show us where the invoice goes wrong.', expiresAt: null, maxUses: null, allowCamera: false, bugReport: { formatId: 'default' }, startUrl: null },
    ]);
    await ready.getByRole('button', { name: 'Done' }).click();
    await page.locator('[data-link-group="l_new"]').waitFor();
  });

  it('adds a capture site through the setup and sees its snippet report as a hello arrives', async () => {
    await page.getByRole('button', { name: /^Links settings/ }).click();
    const drawer = page.getByRole('dialog', { name: 'Links settings' });
    await drawer.getByText('No capture sites yet').waitFor();
    await shoot(page, 'links-settings-empty');
    await drawer.getByRole('tab', { name: 'Sites' }).press('ArrowRight');
    await drawer.locator('[data-report-format="default"]').waitFor();
    await drawer.getByRole('tab', { name: 'Report formats' }).press('Home');
    await drawer.getByRole('button', { name: 'Add site' }).click();

    const setup = page.getByRole('dialog', { name: 'Add your site' });
    await setup.getByRole('textbox', { name: 'An address of your site' }).fill('shop.test/checkout');
    await setup.locator('[data-site-origin]').getByText('https://shop.test').waitFor();
    await setup.getByRole('checkbox', { name: /Also add https:\/\/www\.shop\.test/ }).waitFor();
    await shoot(page, 'links-setup-site');
    await setup.getByRole('button', { name: 'Add site' }).click();
    const wizard = page.getByRole('dialog', { name: 'Set up shop.test' });
    await wizard.getByText('Copy snippet').waitFor();
    assert.deepEqual(calls('captureSites:create'), [{ name: 'shop.test', allowedOrigins: ['https://shop.test', 'https://www.shop.test'] }]);
    const snippet = `<script src="${screen.cloud.web.url}/capture.js" data-key="pk_shop_123" defer></script>`;
    await wizard.locator('pre').getByText(snippet, { exact: true }).waitFor();
    await shoot(page, 'links-setup-install');
    await wizard.getByRole('button', { name: 'Next: Developer' }).click();
    await wizard.getByText("Email isn't set up on this Vantorix site.", { exact: false }).waitFor();
    await shoot(page, 'links-setup-developer');
    await wizard.getByRole('button', { name: 'Next: Check' }).click();
    await wizard.getByText('Not seen yet').waitFor();
    await wizard.getByRole('button', { name: 'Check now' }).click();
    await wizard.getByRole('button', { name: /^Waiting for your site… \d+s$/ }).waitFor();
    await shoot(page, 'links-setup-check-waiting');
    store.sites[0].helloAt = Date.now() + 1000;
    store.sites[0].lastSeenOrigin = 'https://shop.test';
    await screen.refresh();
    await wizard.locator('[data-check="connected"]').getByText('It works: the snippet loaded on https://shop.test.').waitFor();
    await wizard.getByText(/^Connected · last seen just now on https:\/\/shop\.test$/).waitFor();
    await shoot(page, 'links-setup-check-connected');
    await wizard.getByRole('button', { name: 'Next: Test' }).click();
    await wizard.getByRole('button', { name: 'Create and copy a test link' }).waitFor();
    await shoot(page, 'links-setup-test');
    await wizard.getByRole('button', { name: 'Done' }).click();
    await drawer.locator('[data-capture-site="cs_shop"]').getByText('shop.test +1').waitFor();
    await shoot(page, 'links-settings-sites');
  });

  it('copies the built-in report format into a new one with a section of its own, and makes it the default', async () => {
    const drawer = page.getByRole('dialog', { name: 'Links settings' });
    await drawer.getByRole('tab', { name: 'Report formats' }).click();
    const builtIn = drawer.locator('[data-report-format="default"]');
    await builtIn.getByText('Summary* · Steps to reproduce* · Severity').waitFor();
    await builtIn.getByRole('button', { name: 'Copy to edit' }).click();
    const editor = page.getByRole('dialog', { name: 'New report format' });
    await editor.getByRole('textbox', { name: 'Name' }).waitFor();
    assert.equal(await editor.getByRole('textbox', { name: 'Name' }).inputValue(), 'Standard bug report (copy)');
    await editor.getByRole('button', { name: 'Add section' }).click();
    const added = editor.locator('[data-format-section="field_4"]');
    await added.getByRole('textbox', { name: 'Section label' }).fill('2. Steps taken');
    await editor.locator('[data-format-section="field_2_steps_taken"]').getByText('id: field_2_steps_taken').waitFor();
    await editor.locator('[data-format-section="summary"]').getByRole('button', { name: 'Move down' }).click();
    await shoot(page, 'links-format-editor');
    await editor.getByRole('button', { name: 'Save format' }).click();
    await page.getByText('Format created').first().waitFor();
    const [saved] = calls('bugReports:saveFormat');
    assert.equal(saved.name, 'Standard bug report (copy)');
    assert.deepEqual(saved.sections.map((section) => section.id), ['steps', 'summary', 'severity', 'field_2_steps_taken']);
    assert.deepEqual(saved.sections[2].options, ['Critical', 'High', 'Medium', 'Low']);
    assert.deepEqual(saved.sections[3], { id: 'field_2_steps_taken', label: '2. Steps taken', kind: 'short_text', required: false });
    const copy = drawer.locator('[data-report-format="f2"]');
    await copy.getByRole('button', { name: 'Make default' }).click();
    await copy.getByText('Default', { exact: true }).waitFor();
    assert.deepEqual(calls('bugReports:setDefaultFormat'), [{ formatId: 'f2' }]);
    await shoot(page, 'links-settings-formats');
  });
});
