import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openCloudScreen } from './support/cloud_screen.js';
import { shoot } from './support/screenshots.js';

const GIPHY_KEY = 'gk_live_5f0c2a9e7b1d4c3a8e6f';

/** The installation's settings as the backend keeps them; `admin` says whether the caller is an installation admin. */
function adminStore(webUrl) {
  return {
    admin: true,
    transcription: {
      saved: null,
      updatedAt: null,
      providers: [
        { id: 'openai', label: 'OpenAI', configured: true, keyEnv: 'OPENAI_API_KEY', maxBytes: 26_214_400, defaultModel: 'whisper-1', models: ['whisper-1', 'gpt-4o-transcribe'] },
        { id: 'xai', label: 'xAI', configured: true, keyEnv: 'XAI_API_KEY', maxBytes: 52_428_800, defaultModel: 'grok-stt', models: ['grok-stt'] },
        { id: 'deepgram', label: 'Deepgram', configured: false, keyEnv: 'DEEPGRAM_API_KEY', maxBytes: 2_147_483_648, defaultModel: 'nova-3', models: [] },
      ],
      envEffective: { provider: 'openai', label: 'OpenAI', model: 'whisper-1' },
      effective: { label: 'OpenAI', model: 'whisper-1' },
    },
    giphy: { source: null, last4: '' },
    bugCapture: { linksEnabled: true, own: null, sites: [{ id: 'cs_app', name: 'Main app', origins: [webUrl], enabled: true }] },
    leads: {
      leads: [{ id: 'ld_1', name: 'Dorothy Vaughan', email: 'dorothy@demo.test', marketingConsent: true, firstVerifiedAt: Date.UTC(2026, 11, 18, 9, 30), country: 'US', source: 'launch-post', events7d: 6, kivvelStatus: 'failed', kivvelError: 'CRM answered 503' }],
      kivvelConfigured: true,
      events7d: { demo_verified: 12, sample_opened: 9, recording_saved: 4, export_completed: 2, purchase_clicked: 1 },
      aiToday: { transcription: 3, generation: 5 },
    },
  };
}

describe('admin settings in Chromium against the headless core', () => {
  let screen;
  let page;
  let store;
  const calls = (path) => screen.calls(path);
  const asAdmin = (value) => (store.admin ? value : null);

  before(async () => {
    screen = await openCloudScreen({
      functions: ({ web, refresh }) => {
        store = adminStore(web);
        return {
          queries: {
            'adminSettings:viewer': () => ({ isAdmin: true }),
            'adminSettings:transcription': () => asAdmin(store.transcription),
            'adminSettings:mcpCap': () => asAdmin({ cap: {}, updatedAt: null }),
            'adminSettings:giphy': () => asAdmin(store.giphy),
            'adminSettings:bugCapture': () => asAdmin(store.bugCapture),
            'demoLeads:overview': () => asAdmin(store.leads),
          },
          mutations: {
            'adminSettings:saveTranscription': ({ args }) => {
              const provider = store.transcription.providers.find((one) => one.id === args.provider);
              store.transcription = { ...store.transcription, saved: args, updatedAt: Date.now(), effective: { label: provider.label, model: args.model ?? provider.defaultModel } };
              void refresh();
              return store.transcription.effective;
            },
            'adminSettings:saveGiphy': ({ args }) => {
              store.giphy = args.apiKey === '' ? { source: null, last4: '' } : { source: 'saved', last4: args.apiKey.slice(-4) };
              void refresh();
            },
            'adminSettings:saveOwnCaptureSite': ({ args }) => {
              const site = store.bugCapture.sites.find((one) => one.id === args.siteId);
              store.bugCapture = { ...store.bugCapture, own: site === undefined ? null : { ...site, publicKey: 'pk_live_7c1e9a04b2d8f3e6', inThisLibrary: true } };
              void refresh();
            },
          },
        };
      },
    });
    page = screen.page;
    await page.getByRole('button', { name: 'Account menu' }).click();
    await page.getByRole('menuitem', { name: 'Admin settings' }).click();
  });

  after(async () => {
    await screen?.close();
  });

  it('saves the transcription provider with xAI options that need a language', async () => {
    const card = page.locator('[data-settings-section="transcription"]');
    await card.getByText('OpenAI · whisper-1').first().waitFor();
    await card.locator('[data-provider="deepgram"]').getByText('No key').waitFor();
    await card.locator('[data-provider="xai"]').getByText('XAI_API_KEY · up to 50 MB').waitFor();
    await page.mouse.move(700, 600);
    await shoot(page, 'admin-settings');
    await card.getByRole('combobox', { name: 'Provider' }).click();
    await page.getByRole('option', { name: 'xAI', exact: true }).click();
    await card.getByRole('textbox', { name: 'Language' }).fill('es-mx');
    await card.getByRole('switch', { name: 'Format text' }).click();
    await card.getByRole('textbox', { name: 'Language' }).fill('');
    assert.equal(await card.getByRole('switch', { name: 'Format text' }).isDisabled(), true);
    await card.getByRole('textbox', { name: 'Language' }).fill('es-mx');
    await card.getByRole('switch', { name: 'Format text' }).click();
    await shoot(page, 'admin-transcription-xai');
    await card.getByRole('button', { name: 'Save', exact: true }).click();
    await page.getByText('New recordings use xAI · grok-stt').first().waitFor();
    assert.deepEqual(calls('adminSettings:saveTranscription'), [{ provider: 'xai', xai: { language: 'es-mx', format: true, fillerWords: true } }]);
    await card.getByRole('button', { name: 'Use environment default' }).waitFor();
  });

  it('sends the GIPHY key once and shows only its last four characters', async () => {
    const card = page.locator('[data-settings-section="giphy"]');
    await card.getByText('Off: no key.', { exact: false }).waitFor();
    assert.equal(await card.getByRole('button', { name: 'Save' }).isDisabled(), true);
    const field = card.getByLabel('API key');
    await field.fill(GIPHY_KEY);
    assert.equal(await field.getAttribute('type'), 'password');
    await card.getByRole('button', { name: 'Save' }).click();
    await card.locator('[data-giphy-state]').getByText(`On: a saved key ending in ${GIPHY_KEY.slice(-4)}.`).waitFor();
    assert.equal(await card.getByLabel('Replace the key').inputValue(), '');
    assert.deepEqual(calls('adminSettings:saveGiphy'), [{ apiKey: GIPHY_KEY }]);
    assert.equal((await page.content()).includes(GIPHY_KEY), false);
    assert.equal(JSON.stringify(await screen.app.hostLines()).includes(GIPHY_KEY), false);
    await shoot(page, 'admin-giphy');
  });

  it('chooses the capture site behind the own bug reports, and lists the demo leads', async () => {
    const card = page.locator('[data-settings-section="bug-capture"]');
    await card.getByText('Off. Choose one of your capture sites, or create one for this site.').waitFor();
    await card.getByRole('combobox', { name: 'Capture site' }).click();
    await page.getByRole('option', { name: `Main app · ${screen.cloud.web.url}` }).click();
    await card.getByText('On: Main app (pk_live…f3e6).').waitFor();
    assert.deepEqual(calls('adminSettings:saveOwnCaptureSite'), [{ siteId: 'cs_app' }]);
    const leads = page.locator('[data-settings-section="demo-leads"]');
    await leads.getByText('12 Entered · 7 days').waitFor();
    await leads.locator('[data-lead="ld_1"]').getByText('Kivvel failed').waitFor();
    await leads.locator('[data-lead="ld_1"]').scrollIntoViewIfNeeded();
    await shoot(page, 'admin-bug-capture-and-leads');
  });

  it('tells a caller who is no installation admin who can add them', async () => {
    store.admin = false;
    await screen.refresh();
    await page.getByText('This page is for installation admins').waitFor();
    await page.getByText('Ask the person who runs this installation to add you to ADMIN_USER_IDS or ADMIN_EMAILS.').waitFor();
    assert.equal(await page.locator('[data-settings-section="transcription"]').count(), 0);
    await shoot(page, 'admin-not-admin');
  });
});
