import { describe, expect, it } from 'vitest';
import { chosen_voice, job_progress_text, line_status_text, read_job, read_status, split_voice_key, voiceover_clips } from './voiceover_model';

const line = (index: number, patch: Record<string, unknown>) => ({ index, text: `Line ${index}`, status: 'done', assetId: `asset.${index}`, durationMs: 2000, provider: 'xai', voice: 'eve', speed: 1.25, ...patch });
const lines = (entries: Record<string, unknown>[]) => read_job({ jobId: 'j', status: 'done', lines: entries })!.lines;

describe('the voiceover lines', () => {
  it('places spoken lines at their times, never closer than 250 ms after the one before', () => {
    const clips = voiceover_clips(lines([line(0, { sourceStartMs: 1000 }), line(1, { sourceStartMs: 2500 }), line(2, { sourceStartMs: 9000, status: 'failed' })]), 0, 60_000);
    expect(clips.map((clip) => [clip.id, clip.startMs, clip.endMs])).toEqual([
      ['voiceover-asset0', 1000, 3000],
      ['voiceover-asset1', 3250, 5250],
    ]);
  });

  it('places typed lines one after another from the playhead, cut at the end of the video', () => {
    expect(voiceover_clips(lines([line(1, {}), line(0, {})]), 59_000, 60_000).map((clip) => [clip.mediaId, clip.startMs, clip.endMs])).toEqual([['asset.0', 59_000, 60_000]]);
    expect(voiceover_clips(lines([line(0, {}), line(1, {})]), 1000, 60_000).map((clip) => clip.startMs)).toEqual([1000, 3250]);
  });

  it.each([
    [{ status: 'running', progress: { done: 2, total: 5, failed: 0 } }, 'Making 3 of 5…'],
    [{ status: 'queued', progress: { done: 5, total: 5 } }, 'Making 5 of 5…'],
    [{ status: 'done', progress: { done: 4, total: 5, failed: 1 } }, '4 of 5 made, 1 failed'],
    [{ status: 'done', progress: { done: 5, total: 5, failed: 0 } }, '5 of 5 made'],
  ])('a job %j reads %j', (job, text) => expect(job_progress_text(read_job({ jobId: 'j', ...job })!)).toBe(text));

  it.each([
    [{ status: 'done', durationMs: 2345, speed: 1.25 }, '2.3 s · Eve · xAI · Grok · 1.25×'],
    [{ status: 'failed', error: '' }, "Couldn't make this line."],
    [{ status: 'pending', error: 'rate limited' }, 'Retrying: rate limited'],
    [{ status: 'pending' }, 'Waiting…'],
    [{ status: 'canceled' }, 'Cancelled'],
  ])('a line %j says %j', (patch, text) => expect(line_status_text(lines([line(0, { error: '', ...patch })])[0]!, 'Eve')).toBe(text));

  it('keeps the picked voice while it is offered, else the default, and splits keys at the first colon', () => {
    const { providers } = read_status({ enabled: true, providers: [{ id: 'xai', voices: [{ id: 'eve' }, { id: 'ara' }] }, { id: 'elevenlabs', voices: [{ id: 'v:1' }] }] }) as Extract<ReturnType<typeof read_status>, { enabled: true }>;
    expect([chosen_voice(providers, 'xai:ara', 'xai:eve'), chosen_voice(providers, 'xai:gone', 'xai:eve'), chosen_voice(providers, null, null)]).toEqual(['xai:ara', 'xai:eve', 'xai:eve']);
    expect(split_voice_key('elevenlabs:v:1')).toEqual({ provider: 'elevenlabs', voice: 'v:1' });
    expect(split_voice_key(':x')).toBeNull();
  });

  it('plays only web addresses of made lines', () => {
    expect(lines([line(0, { asset: { url: 'javascript:alert(1)' } }), line(1, { asset: { url: 'https://store.test/1.mp3' } })]).map((one) => one.url)).toEqual([null, 'https://store.test/1.mp3']);
  });
});
