import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import { waitFor } from './support/deadline.js';
import { writeRecording } from './support/editor_fixture.js';
import { openInEditor } from './support/editor_page.js';
import { openMainPage } from './support/main_page.js';
import { shoot as shootPage } from './support/screenshots.js';

const ID = '5e1d7a0c-0000-4000-8000-0000000000c5';
// Chromium's own stand-in microphone (a beeping tone), granted without asking.
const FAKE_MICROPHONE = ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'];

describe('the voiceover recorder and the audio mix', () => {
  let opened;
  let page;
  let recording;
  const shoot = (name) => shootPage(page, name);

  before(async () => {
    opened = await openMainPage(undefined, { browserFlags: FAKE_MICROPHONE });
    ({ page } = opened);
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.locator('[data-screen="library"]').waitFor();
    recording = await writeRecording(opened.app.libraryDir, ID, { title: 'Narrated tour', seconds: 8 });
    await openInEditor(page, ID);
    await page.getByRole('button', { name: 'Audio', exact: true }).first().click();
  });

  after(async () => {
    await opened?.close();
  });

  it('records a take from the microphone after the countdown as 48 kHz mono 16-bit WAV', async () => {
    await page.getByRole('button', { name: 'Record voiceover' }).click();
    const dialog = page.getByRole('dialog', { name: 'Record a voiceover' });
    await dialog.getByRole('button', { name: 'Record' }).click();
    await dialog.locator('[data-voice-recorder="countdown"]').or(page.locator('[data-voice-recorder="countdown"]')).first().waitFor();
    await dialog.getByText(/^Recording 0:0[1-9]/).waitFor({ timeout: 10_000 });
    await shoot('editor-voiceover-recording');
    await dialog.getByRole('button', { name: 'Stop' }).click();
    await dialog.getByText(/^Take: 0:0/).waitFor({ timeout: 10_000 });
    const take = await dialog.locator('[data-take]').evaluate(async (audio) => {
      const bytes = new Uint8Array(await (await fetch(audio.src)).arrayBuffer());
      const view = new DataView(bytes.buffer);
      const decoded = await new OfflineAudioContext(1, 1, 48000).decodeAudioData(bytes.slice().buffer);
      let peak = 0;
      for (const sample of decoded.getChannelData(0)) peak = Math.max(peak, Math.abs(sample));
      return {
        riff: String.fromCharCode(...bytes.slice(0, 4)),
        channels: view.getUint16(22, true),
        rate: view.getUint32(24, true),
        bits: view.getUint16(34, true),
        decodedRate: decoded.sampleRate,
        seconds: decoded.duration,
        peak,
      };
    });
    assert.equal(take.riff, 'RIFF');
    assert.deepEqual([take.channels, take.rate, take.bits, take.decodedRate], [1, 48000, 16, 48000]);
    assert.ok(take.seconds > 0.9 && take.seconds < 10, `${take.seconds} s`);
    assert.ok(take.peak > 0.01, `the fake microphone's tone is in the take (peak ${take.peak})`);
    await shoot('editor-voiceover-take');
    // Without a signed-in library there is nowhere to keep the take: the recorder says so and keeps it.
    await dialog.getByRole('button', { name: 'Save and place' }).click();
    await page.getByText("Voiceovers are saved to Media, which isn't available here.").waitFor();
    await dialog.getByRole('button', { name: 'Retake' }).waitFor();
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'hidden' });
  });

  it('ducks music under the speech read from the recording audio, and switches loudness off', async () => {
    const mix = page.locator('[data-audio-mix]');
    await mix.getByRole('switch', { name: 'Duck music' }).click();
    // Without a transcript the speech comes from the audio level; the fixture's steady tone reads as no speech.
    await mix.getByText('Only voiceover clips lower the music.').waitFor({ timeout: 20_000 });
    assert.equal(await mix.getByRole('radio', { name: 'Transcript' }).isDisabled(), true);
    await mix.getByRole('switch', { name: 'Normalise loudness on export (−16 LUFS)' }).click();
    await shoot('editor-audio-mix');
    const stored = await waitFor('the mix to be saved', async () => {
      const { editState } = JSON.parse(await readFile(recording.file, 'utf8'));
      return editState?.audioMix?.normalize === false && editState.audioMix.ducking?.enabled ? editState.audioMix : undefined;
    });
    assert.equal(stored.ducking.source, 'energy');
  });
});
