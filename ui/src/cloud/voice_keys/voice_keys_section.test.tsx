// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { signed_in_cloud } from '../../common/cloud/testing/signed_in';
import { BackendFailure, FakeBackend } from '../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { key_source_text, read_voice_key_settings, rights_text } from './voice_keys_model';
import { VoiceKeysSection } from './voice_keys_section';

const SETTINGS = {
  available: true,
  canManage: true,
  canSave: true,
  kind: 'org',
  providers: [
    { id: 'xai', label: 'xAI · Grok', siteKey: true },
    { id: 'elevenlabs', label: 'ElevenLabs', saved: { last4: 'a1B2', updatedByName: 'Ada', updatedAt: Date.UTC(2026, 0, 5), model: 'eleven_v3' } },
  ],
  siteElevenlabsModel: 'eleven_v3',
  elevenlabsModels: [{ id: 'eleven_v3', label: 'Eleven v3' }],
};
const SECRET = 'xai-very-secret-key-123';

const toasts = () => [...document.querySelectorAll('[data-sonner-toast]')].map((toast) => toast.textContent ?? '');

describe('the AI voice keys', { timeout: 30_000 }, () => {
  it('saves a key from the password field alone, empties it, and never shows it', async () => {
    const backend = new FakeBackend(async (name) => (name === 'aiVoiceKeys:save' ? { message: 'Key checked.', voices: [{}, {}, {}] } : null)).answer('aiVoiceKeys:settings', SETTINGS);
    render_in_main_window(<VoiceKeysSection />, { cloud: signed_in_cloud(backend) });
    const field = (await screen.findByPlaceholderText('Paste your xAI API key')) as HTMLInputElement;
    expect(field.type).toBe('password');
    expect(field.autocomplete).toBe('off');
    await userEvent.type(field, `  ${SECRET} `);
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('xAI · Grok key saved.')).toBeTruthy();
    expect(screen.getByText('Key checked. 3 voices found.')).toBeTruthy();
    expect(backend.mutations).toEqual([{ name: 'aiVoiceKeys:save', args: { provider: 'xai', apiKey: SECRET } }]);
    expect(field.value).toBe('');
    expect(toasts().some((text) => text.includes(SECRET))).toBe(false);
    expect(screen.getByText("Uses this library's key •••• a1B2.")).toBeTruthy();
  });

  it('says why a save failed without repeating the key the backend echoed', async () => {
    const backend = new FakeBackend(async () => {
      throw new BackendFailure(`The key ${SECRET} was refused by xAI.`);
    }).answer('aiVoiceKeys:settings', SETTINGS);
    render_in_main_window(<VoiceKeysSection />, { cloud: signed_in_cloud(backend) });
    await userEvent.type(await screen.findByPlaceholderText('Paste your xAI API key'), SECRET);
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText("Couldn't save the key.")).toBeTruthy();
    await waitFor(() => expect(toasts().some((text) => text.includes(SECRET))).toBe(false));
  });

  it.each([
    ['signed out', null, "Sign in to Vantorix (Settings → Account) to see or change your library's AI voice keys."],
    ['a site without the keys', new Error("[Request ID: 1] Server Error\nCould not find public function for 'aiVoiceKeys:settings'"), "Your Vantorix site doesn't have AI voice keys yet. It needs the update that adds them."],
  ])('explains %s', async (_, answer, text) => {
    const backend = new FakeBackend().answer('aiVoiceKeys:settings', answer ?? SETTINGS);
    render_in_main_window(<VoiceKeysSection />, { cloud: answer === null ? {} : signed_in_cloud(backend) });
    expect(await screen.findByText(text)).toBeTruthy();
  });

  it.each([
    [{ canManage: false, kind: 'org' }, 'Only an organization admin can change these keys.'],
    [{ canManage: false, kind: 'personal' }, "Only the library's owner can change these keys."],
    [{ canManage: true, canSave: false, saveBlockedMessage: 'Keys need the Pro plan.' }, 'Keys need the Pro plan.'],
    [{ canManage: true, canSave: true }, null],
  ])('rights %j read %j', (patch, text) => expect(rights_text(read_voice_key_settings({ ...SETTINGS, ...patch }))).toBe(text));

  it.each([
    [{ id: 'xai', saved: { last4: 'zz99' } }, "Uses this library's key •••• zz99."],
    [{ id: 'xai', saved: { last4: '<b>x</b>' } }, "Uses this library's key."],
    [{ id: 'xai', siteKey: true }, "Uses Vantorix's key (the monthly minutes apply)."],
    [{ id: 'xai' }, "No key: this provider isn't offered."],
  ])('a provider %j reads %j', (provider, text) => expect(key_source_text(read_voice_key_settings({ providers: [provider] }).providers[0]!)).toBe(text));
});
