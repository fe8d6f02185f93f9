import { describe, expect, it } from 'vitest';
import { video_bitrate } from './bitrates';
import { codec_strings } from './codec_strings';
import { EXPORT_FORMATS, QUALITY_LEVELS, export_format, format_of_mime_type, type VideoCodec } from './export_formats';
import { direct_frame_rate, measured_frame_rate, snap_frame_rate } from './frame_rate';
import { export_output_size } from './output_fit';
import { estimate_export_size } from './size_estimate';

describe('video bitrate', () => {
  it.each([
    [1920, 1080, 30, 'avc', 'high', 12_441_600],
    [1920, 1080, 30, 'avc', 'small', 3_732_480],
    [1280, 720, 30, 'vp9', 'small', 1_410_048],
    [7680, 4320, 60, 'avc', 'high', 80_000_000],
    [640, 360, 30, 'avc', 'high', 6_000_000],
    // 60 fps counts as 48 fps.
    [1920, 1080, 60, 'avc', 'high', 19_906_560],
  ] as const)('%i×%i at %i fps in %s at %s is %i bit/s', (width, height, fps, codec, quality, expected) => {
    expect(video_bitrate({ width, height }, fps, codec, QUALITY_LEVELS[quality])).toBe(expected);
  });
});

describe('codec strings by level', () => {
  it.each<[VideoCodec, number, number, number, string[]]>([
    ['avc', 1920, 1080, 30, ['avc1.640028', 'avc1.4D0028', 'avc1.42E028']],
    ['avc', 1280, 720, 30, ['avc1.64001F', 'avc1.4D001F', 'avc1.42E01F']],
    ['avc', 1920, 1080, 60, ['avc1.64002A', 'avc1.4D002A', 'avc1.42E02A']],
    // Beyond every row the last one is used.
    ['avc', 16384, 16384, 60, ['avc1.64003E', 'avc1.4D003E', 'avc1.42E03E']],
    ['hevc', 1920, 1080, 30, ['hvc1.1.6.L120.B0']],
    ['hevc', 3840, 2160, 60, ['hvc1.1.6.L153.B0']],
    ['vp9', 1920, 1080, 30, ['vp09.00.40.08', 'vp09.00.10.08']],
    ['vp9', 1280, 720, 30, ['vp09.00.31.08', 'vp09.00.10.08']],
  ])('%s at %i×%i, %i fps', (codec, width, height, fps, expected) => {
    expect(codec_strings(codec, width, height, fps)).toEqual(expected);
  });
});

describe('formats', () => {
  it.each([
    ['video/quicktime', 'mov'],
    [' Video/WebM ; codecs=vp9', 'webm'],
    ['video/x-matroska', 'mp4'],
    ['', 'mp4'],
  ])('media type %j is %s', (type, id) => {
    expect(format_of_mime_type(type).id).toBe(id);
  });

  it('takes an unknown format id for MP4', () => {
    expect(export_format('avi')).toBe(EXPORT_FORMATS.mp4);
    expect(export_format('toString')).toBe(EXPORT_FORMATS.mp4);
  });
});

describe('frame rate', () => {
  it.each([
    [29.5, 30],
    [45, 45],
    [24, 24],
    [59.94, 60],
    [8, 15],
    [144, 60],
  ])('a measured %d fps is %d', (measured, expected) => {
    expect(snap_frame_rate(measured)).toBe(expected);
  });

  it('measures the 25th percentile gap and ignores stalls and repeats', () => {
    const times = [0, 33.3, 66.7, 100, 133.3, 500, 501, 534.3];
    expect(measured_frame_rate(times)).toBeCloseTo(1000 / 33.3, 1);
    expect(measured_frame_rate([0, 33, 66])).toBeNull();
  });

  it.each([
    [{ frameRate: 'source' as const, measured: 24 }, 30],
    [{ frameRate: 'source' as const, measured: 59.9 }, 60],
    [{ frameRate: 'source' as const, measured: null }, 30],
    [{ frameRate: 60 as const, measured: 24 }, 60],
    [{ fps: 90, frameRate: 30 as const }, 60],
    [{ fps: 7.6 }, 15],
  ])('%j encodes at %i fps', (options, expected) => {
    expect(direct_frame_rate(options)).toBe(expected);
  });
});

describe('output size', () => {
  it.each([
    [{ resolution: 'native', aspect: null, sourceWidth: 2880, sourceHeight: 1800 }, 2880, 1800],
    [{ resolution: 'native', aspect: null, sourceWidth: 10000, sourceHeight: 5000 }, 7680, 3840],
    [{ resolution: '1080p', aspect: null, sourceWidth: 2880, sourceHeight: 1800 }, 1728, 1080],
    // Named presets may enlarge.
    [{ resolution: '1080p', aspect: null, sourceWidth: 1280, sourceHeight: 720 }, 1920, 1080],
    [{ resolution: 'native', aspect: null, sourceWidth: 1281, sourceHeight: 721 }, 1280, 720],
    [{ resolution: '720p', aspect: null, sourceWidth: 1000, sourceHeight: 1000, width: 1001, height: 333 }, 1000, 332],
    [{ resolution: '1080p', aspect: '9:16', sourceWidth: 1920, sourceHeight: 1080 }, 1080, 1920],
  ] as const)('%j is %i×%i', (options, width, height) => {
    expect(export_output_size(options)).toEqual({ width, height });
  });
});

describe('size estimate', () => {
  const settings = { resolution: 'native', frameRate: 'source', quality: 'high', preferHevc: false } as const;

  it('adds the sound, the container overhead and picks the codec of the format', () => {
    const source = { durationMs: 10_000, sourceWidth: 1920, sourceHeight: 1080, sourceFps: 30, hasAudio: true };
    expect(estimate_export_size(settings, EXPORT_FORMATS.mp4, source)).toEqual({
      bytes: Math.round(((12_441_600 + 160_000) * 10) / 8 * 1.01),
      width: 1920,
      height: 1080,
      fps: 30,
      codec: 'avc',
    });
    const webm = estimate_export_size(settings, EXPORT_FORMATS.webm, { ...source, hasAudio: false });
    expect(webm.codec).toBe('vp9');
    expect(webm.bytes).toBe(Math.round((10_575_360 * 10) / 8 * 1.01));
    expect(estimate_export_size({ ...settings, preferHevc: true }, EXPORT_FORMATS.mov, source).codec).toBe('hevc');
  });

  it('takes a 1920×1080 source when none is known and clamps a set frame rate', () => {
    const estimate = estimate_export_size({ ...settings, frameRate: 60 }, EXPORT_FORMATS.mp4, { durationMs: 0, hasAudio: false });
    expect(estimate).toMatchObject({ bytes: 0, width: 1920, height: 1080, fps: 60 });
  });
});
