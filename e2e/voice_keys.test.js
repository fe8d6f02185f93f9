import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { startCloudStandIns } from './support/cloud_stand_ins.js';
import { FRAME_QUERIES } from './support/frame_queries.js';
import { shoot } from './support/screenshots.js';
import { openSignedInMainPage, pointAtStandIns } from './support/signed_in_main_page.js';
import { attachSyncBackend } from './support/sync_backend.js';

const SECRET = 'xai-e2e-secret-0f9d8c7b6a';

describe('the AI voice keys in Chromium against the headless core', () => {
  let cloud;
  let sync;
  let opened;
  const saved = [];
  const settings = () => ({
    available: true,
    canManage: true,
    canSave: true,
    kind: 'personal',
    providers: [
      { id: 'xai', label: 'xAI · Grok', siteKey: true, ...(saved.length > 0 ? { saved: { last4: SECRET.slice(-4), updatedByName: 'Ada Lovelace', updatedAt: Date.now() } } : {}) },
      { id: 'elevenlabs', label: 'ElevenLabs', siteKey: false },
    ],
    siteElevenlabsModel: 'eleven_multilingual_v2',
    elevenlabsModels: [
      { id: 'eleven_multilingual_v2', label: 'Multilingual v2' },
      { id: 'eleven_flash_v2_5', label: 'Flash v2.5' },
    ],
  });

  before(async () => {
    cloud = await startCloudStandIns({ sessionMode: true });
    sync = attachSyncBackend(cloud.backend.server, {
      accepts: (token) => cloud.state.issued.includes(token),
      queries: { ...FRAME_QUERIES, 'aiVoiceKeys:settings': settings },
      actions: {
        'aiVoiceKeys:save': ({ args }) => {
          saved.push(args);
          return { message: 'xAI accepted the key.', voices: [{ id: 'eve' }, { id: 'ara' }] };
        },
      },
    });
    opened = await openSignedInMainPage(cloud, { width: 1440, height: 900 });
    await pointAtStandIns(opened, cloud);
  });

  after(async () => {
    sync?.close();
    await opened?.close();
    await cloud?.close();
  });

  it('saves a key once, empties its field, and keeps it out of the page and the host log', async () => {
    const { page, app } = opened;
    await page.getByRole('button', { name: 'Account menu' }).click();
    await page.getByRole('menuitem', { name: 'Account settings' }).click();
    await page.locator('[data-settings-nav="ai-voice"]').click();
    const xai = page.locator('[data-voice-provider="xai"]');
    await xai.getByText("Uses Vantorix's key (the monthly minutes apply).").waitFor();
    await shoot(page, 'settings-ai-voice');
    await xai.getByPlaceholder('Paste your xAI API key').fill(SECRET);
    await xai.getByRole('button', { name: 'Save' }).click();
    await page.getByText('xAI · Grok key saved.').waitFor();
    await xai.getByText(`Uses this library's key •••• ${SECRET.slice(-4)}.`).waitFor();
    assert.deepEqual(saved, [{ provider: 'xai', apiKey: SECRET }]);
    assert.equal(await xai.getByPlaceholder('Paste your xAI API key').inputValue(), '');
    assert.equal((await page.content()).includes(SECRET), false);
    assert.equal((await page.evaluate(() => JSON.stringify({ ...localStorage }))).includes(SECRET), false);
    assert.equal((await app.hostLines()).some((line) => JSON.stringify(line).includes(SECRET)), false);
  });
});
