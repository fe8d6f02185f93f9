// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { BackendScope } from '../../common/cloud/backend_scope';
import { signed_in_cloud } from '../../common/cloud/testing/signed_in';
import type { AudioClip } from '../../common/media/voiceover_lines';
import { FakeBackend } from '../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { VoiceoverPanel } from './voiceover_panel';

const STATUS = {
  enabled: true,
  providers: [{ id: 'xai', label: 'xAI · Grok', voices: [{ id: 'eve', name: 'Eve', description: 'Warm' }], speed: { min: 0.75, max: 1.5, step: 0.05 }, sourceLabel: "Vantorix's key", stale: true }],
  defaultProvider: 'xai',
  defaultVoice: 'eve',
  provider: 'xAI',
  limits: { maxScriptChars: 12000 },
  usage: { text: '3 of 60 minutes used' },
};
const JOB = {
  jobId: 'job1',
  status: 'done',
  progress: { done: 2, total: 2, failed: 0 },
  lines: [
    { index: 0, text: 'Welcome to the tour.', status: 'done', assetId: 'a0', asset: { url: 'https://store.test/a0.mp3' }, durationMs: 1500, provider: 'xai', voice: 'eve', speed: 1 },
    { index: 1, text: 'Dr. Smith explains it.', status: 'done', assetId: 'a1', asset: { url: 'https://store.test/a1.mp3' }, durationMs: 2000, provider: 'xai', voice: 'eve', speed: 1 },
  ],
};

function draw(backend: FakeBackend, extra: { onOpenSettings?: () => void } = {}) {
  const placed: (readonly AudioClip[])[] = [];
  render_in_main_window(
    <BackendScope>
      <VoiceoverPanel videoId={null} localProjectId="p1" segments={[]} onOpenMedia={() => undefined} onPlace={(clips) => placed.push(clips)} playheadMs={500} durationMs={60_000} onOpenSettings={extra.onOpenSettings ?? (() => undefined)} />
    </BackendScope>,
    { cloud: signed_in_cloud(backend) },
  );
  return placed;
}

describe('the voiceover panel', { timeout: 30_000 }, () => {
  it('reads a script as sentences, generates them in the chosen voice, and places the made lines from the playhead', async () => {
    const backend = new FakeBackend(async (name) => (name === 'aiVoiceover:generate' ? { jobId: 'job1' } : null)).answer('aiVoiceover:status', STATUS).answer('aiVoiceover:recentJobs', []).answer('aiVoiceover:job', JOB);
    const placed = draw(backend);
    await userEvent.type(await screen.findByRole('textbox', { name: 'Script' }), 'Welcome to the tour. Dr. Smith explains it.');
    expect(screen.getByText('2 lines')).toBeTruthy();
    // Stale voices are refreshed once.
    expect(backend.mutations.filter((call) => call.name === 'aiVoiceoverActions:refreshVoices')).toHaveLength(1);
    await userEvent.click(screen.getByRole('button', { name: 'Generate' }));
    await waitFor(() =>
      expect(backend.mutations.find((call) => call.name === 'aiVoiceover:generate')?.args).toEqual({ source: { kind: 'script', text: 'Welcome to the tour. Dr. Smith explains it.' }, provider: 'xai', voice: 'eve', speed: 1, localProjectId: 'p1' }),
    );
    expect(await screen.findByText('2 of 2 made')).toBeTruthy();
    expect(screen.getAllByText('1.5 s · Eve · xAI · Grok · 1×')).toHaveLength(1);
    await userEvent.click(screen.getByRole('button', { name: 'Place on a voiceover track' }));
    expect(placed).toEqual([[{ id: 'voiceover-a0', kind: 'audio', startMs: 500, endMs: 2000, mediaId: 'a0' }, { id: 'voiceover-a1', kind: 'audio', startMs: 2250, endMs: 4250, mediaId: 'a1' }]]);
    expect(await screen.findByText('Placed 2 lines on the Voiceover track')).toBeTruthy();
    expect(screen.getByText(/xAI text-to-speech. Don't use them to impersonate a real person./)).toBeTruthy();
  });

  it('regenerates a line with edited text in the same voice', async () => {
    const backend = new FakeBackend().answer('aiVoiceover:status', STATUS).answer('aiVoiceover:recentJobs', ['job1']).answer('aiVoiceover:job', JOB);
    draw(backend);
    await userEvent.click(await screen.findByRole('button', { name: 'Edit and regenerate line 2' }));
    expect(screen.getByRole('combobox', { name: 'Voice of the line' }).textContent).toContain('Same voice (Eve · xAI · Grok)');
    const text = screen.getByRole('textbox', { name: 'Line text' });
    await userEvent.clear(text);
    await userEvent.type(text, ' Doctor Smith explains it. ');
    await userEvent.click(screen.getByRole('button', { name: 'Regenerate' }));
    await waitFor(() => expect(backend.mutations.find((call) => call.name === 'aiVoiceover:regenerateLine')?.args).toEqual({ jobId: 'job1', index: 1, text: 'Doctor Smith explains it.' }));
    await waitFor(() => expect(screen.queryByRole('textbox', { name: 'Line text' })).toBeNull());
  });

  it('asks for a voice key, with the way to the settings for those who manage them', async () => {
    let opened = 0;
    draw(new FakeBackend().answer('aiVoiceover:status', { enabled: false, reason: 'needs_key', message: 'No provider has a key.', canManageKeys: true }), { onOpenSettings: () => (opened += 1) });
    expect(await screen.findByText('Add a voice key to use AI voiceover')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Settings → AI voice' }));
    expect(opened).toBe(1);
  });

  it('refuses a script over its limit with the sentence and sends nothing', async () => {
    const backend = new FakeBackend().answer('aiVoiceover:status', STATUS).answer('aiVoiceover:recentJobs', []);
    draw(backend);
    const box = (await screen.findByRole('textbox', { name: 'Script' })) as HTMLTextAreaElement;
    const many = Array.from({ length: 101 }, (_, index) => `Line ${index}.`).join(' ');
    await userEvent.click(box);
    await userEvent.paste(many);
    expect(screen.getByText('A voiceover can have up to 100 lines (this one has 101). Split it into parts.')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Generate' }) as HTMLButtonElement).disabled).toBe(true);
  });
});
