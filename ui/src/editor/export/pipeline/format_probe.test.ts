import { describe, expect, it } from 'vitest';
import { EXPORT_FORMATS, QUALITY_LEVELS } from '../formats/export_formats';
import { choose_video_encoder, type EncoderProbe } from './encoder_choice';
import { probe_export_formats } from './format_probe';

/** An engine that encodes the given codec string prefixes and nothing else. */
function engine(video: string[], audio: string[], tried: string[] = []): EncoderProbe {
  return {
    video: async (config) => {
      tried.push(`${config.codec}${config.latencyMode !== undefined ? ' full' : ''}`);
      return { supported: video.some((prefix) => config.codec.startsWith(prefix)), config };
    },
    audio: async (config) => ({ supported: audio.includes(config.codec), config }),
  };
}

describe('format probe', () => {
  it('matches Debian Chromium: MP4 carries Opus, MOV with sound is unavailable with the reason', async () => {
    const result = await probe_export_formats(engine(['avc1', 'vp09'], ['opus']));
    expect(result.formats).toEqual({
      mp4: { supported: true, videoCodec: 'avc1.640028', audioCodec: 'opus' },
      mov: { supported: false, reason: 'This browser cannot encode MOV audio.' },
      webm: { supported: true, videoCodec: 'vp09.00.40.08', audioCodec: 'opus' },
    });
    expect(result.hevcInMov).toBe(false);
  });

  it('matches WebKitGTK: AAC in MP4 and MOV, HEVC in MOV when it encodes it', async () => {
    const result = await probe_export_formats(engine(['avc1.42', 'vp09', 'hvc1'], ['mp4a.40.2', 'opus']));
    expect(result.formats.mp4).toEqual({ supported: true, videoCodec: 'avc1.42E028', audioCodec: 'mp4a.40.2' });
    expect(result.formats.mov).toMatchObject({ supported: true, audioCodec: 'mp4a.40.2' });
    expect(result.hevcInMov).toBe(true);
  });

  it('says why without an encoder', async () => {
    const result = await probe_export_formats({});
    expect(result.formats.webm).toEqual({ supported: false, reason: 'This browser has no WebCodecs video encoder.' });
  });
});

describe('video encoder choice', () => {
  it('tries each string full, then minimal, then the next string', async () => {
    const tried: string[] = [];
    const choice = await choose_video_encoder(engine([], [], tried), EXPORT_FORMATS.mp4, { width: 1920, height: 1080, fps: 30, quality: QUALITY_LEVELS.high, preferHevc: false });
    expect(tried).toEqual(['avc1.640028 full', 'avc1.640028', 'avc1.4D0028 full', 'avc1.4D0028', 'avc1.42E028 full', 'avc1.42E028']);
    expect(choice).toEqual({ ok: false, reason: 'This browser cannot encode MP4 video at 1920×1080.' });
  });

  it('prefers HEVC for MOV when asked and falls back to H.264', async () => {
    const choice = await choose_video_encoder(engine(['avc1'], []), EXPORT_FORMATS.mov, { width: 1280, height: 720, fps: 30, quality: QUALITY_LEVELS.high, preferHevc: true });
    expect(choice.ok && choice.value.codec).toBe('avc');
    expect(choice.ok && choice.value.config.bitrate).toBe(6_000_000);
  });
});
