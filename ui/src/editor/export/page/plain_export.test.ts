import { describe, expect, it } from 'vitest';
import { export_jobs } from './export_jobs';
import { DEFAULT_EXPORT_SETTINGS } from './export_settings';
import { job_render_options } from './job_request';
import { plain_resolution, recorded_format, recording_size_estimate, run_formats } from './plain_export';
import { run_estimate } from './run_estimate';

const WEBM_TYPE = 'video/webm;codecs=vp9,opus';

describe('a run without direct encoding', () => {
  it.each([
    { chosen: ['mp4', 'mov'], direct: true, recorded: 'webm', formats: ['mp4', 'mov'] },
    { chosen: ['mp4', 'mov'], direct: false, recorded: 'webm', formats: ['webm'] },
    { chosen: ['mov', 'gif'], direct: false, recorded: 'mp4', formats: ['mp4', 'gif'] },
    { chosen: ['gif'], direct: false, recorded: 'webm', formats: ['webm', 'gif'] },
  ] as const)('makes $formats of $chosen (direct: $direct)', ({ chosen, direct, recorded, formats }) => {
    expect(run_formats(chosen, direct, recorded)).toEqual(formats);
  });

  it('records each shape once as the recorder records, with a GIF of each when asked', () => {
    const jobs = export_jobs({ shapes: ['landscape', 'vertical'], formats: run_formats(['mp4', 'webm', 'gif'], false, 'webm'), versions: [], upload: true });
    expect(jobs.map((job) => [job.id, job.label, job.upload])).toEqual([
      ['landscape:webm', 'YouTube 16:9 WebM', true],
      ['landscape:gif', 'YouTube 16:9 GIF', false],
      ['vertical:webm', 'Reels 9:16 WebM', true],
      ['vertical:gif', 'Reels 9:16 GIF', false],
    ]);
  });

  it.each([
    { type: WEBM_TYPE, format: 'webm' },
    { type: 'video/mp4;codecs=avc1.42E01E,mp4a.40.2', format: 'mp4' },
    { type: 'video/quicktime', format: 'mp4' },
    { type: null, format: 'webm' },
  ])('saves a recording of type $type as $format', ({ type, format }) => {
    expect(recorded_format(type)).toBe(format);
  });

  it('offers the full resolution, 1080p and 720p, a stored 4K standing for the full resolution', () => {
    expect(['native', '2160p', '1080p', '720p'].map((value) => plain_resolution(value as 'native'))).toEqual(['native', 'native', '1080p', '720p']);
  });

  it('renders each job in its shape: recorded in real time at the plain resolution, GIFs as their width needs', () => {
    const [landscape, gif] = export_jobs({ shapes: ['landscape'], formats: ['webm', 'gif'], versions: [], upload: false });
    const settings = { ...DEFAULT_EXPORT_SETTINGS, resolution: '2160p' as const, frameRate: 60 as const, quality: 'small' as const };
    expect(job_render_options(landscape!, settings, 800, false)).toEqual({ aspect: '16:9', resolution: 'native', format: 'webm', encoder: 'mediarecorder' });
    expect(job_render_options(landscape!, settings, 800, true)).toEqual({ aspect: '16:9', resolution: '2160p', format: 'webm', frameRate: 60, quality: 'small', preferHevc: false });
    expect(job_render_options(gif!, settings, 800, true)).toEqual({ aspect: '16:9', resolution: '720p', encoder: 'mediarecorder' });
    expect(job_render_options(gif!, settings, 1920, false)).toMatchObject({ resolution: '1080p' });
  });

  it('estimates the files at the recorder bitrates, GIFs not counted', () => {
    // 1920 × 1080 × 30 × 0.19 = 11,819,520 bit/s of VP9 and 160,000 of sound, for 10 s, 1 % of container.
    const one = recording_size_estimate({ resolution: 'native', mimeType: WEBM_TYPE, durationMs: 10_000, sourceWidth: 1920, sourceHeight: 1080, hasAudio: true });
    expect(one).toBe(Math.round(((11_819_520 + 160_000) * 10) / 8 * 1.01));
    // A small picture still gets the recorder's 8 Mbit/s floor.
    expect(recording_size_estimate({ resolution: '720p', mimeType: 'video/mp4', durationMs: 1000, sourceWidth: 640, sourceHeight: 360, hasAudio: false })).toBe(Math.round((8_000_000 / 8) * 1.01));
    const base = { settings: DEFAULT_EXPORT_SETTINGS, copies: 2, durationMs: 10_000, sourceWidth: 1920, sourceHeight: 1080, hasAudio: true };
    expect(run_estimate({ ...base, formats: ['webm', 'gif'], recordedType: WEBM_TYPE })).toEqual({ bytes: one * 2, videoFiles: 2, first: null, gifBytes: null });
    const direct = run_estimate({ ...base, formats: ['mp4', 'webm', 'gif'], recordedType: null });
    expect(direct.videoFiles).toBe(4);
    expect(direct.first).toMatchObject({ width: 1920, height: 1080, codec: 'avc' });
  });
});
