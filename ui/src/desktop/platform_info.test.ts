import { describe, expect, it } from 'vitest';
import {
  DEFAULT_PLATFORM_INFO,
  load_platform_info,
  platform_feature_on,
  platform_unavailable_text,
} from './platform_info';

const CORE_RECORD = {
  os: 'linux',
  features: {
    recording: true,
    screenshots: true,
    scrollCapture: true,
    textRecognition: true,
    localTranscription: true,
    keystrokes: true,
    sopCapture: true,
  },
};

describe('load_platform_info', () => {
  it('keeps the core record', async () => {
    await expect(load_platform_info(() => Promise.resolve(CORE_RECORD))).resolves.toEqual(CORE_RECORD);
  });

  it('merges the reply features over the defaults and keeps only flags', async () => {
    const info = await load_platform_info(() =>
      Promise.resolve({ os: 'windows', features: { sopCapture: false, beta: true, recording: 'no' } }),
    );
    expect(info.os).toBe('windows');
    expect(info.features).toEqual({ ...DEFAULT_PLATFORM_INFO.features, sopCapture: false, beta: true });
  });

  it.each<[string, () => Promise<unknown>]>([
    ['a failed call', () => Promise.reject('Not allowed')],
    ['a null reply', () => Promise.resolve(null)],
    ['an unknown os', () => Promise.resolve({ os: 'haiku', features: {} })],
    ['a reply without features', () => Promise.resolve({ os: 'macos' })],
    ['features that are a list', () => Promise.resolve({ os: 'macos', features: [] })],
  ])('keeps the defaults after %s', async (_case, call) => {
    await expect(load_platform_info(call)).resolves.toEqual(DEFAULT_PLATFORM_INFO);
  });
});

describe('platform features', () => {
  const info = { os: 'windows' as const, features: { recording: false } };

  it('counts a feature as on unless it is set to false', () => {
    expect(platform_feature_on(info, 'recording')).toBe(false);
    expect(platform_feature_on(info, 'screenshots')).toBe(true);
  });

  it('names the kept platform in the unavailable text', () => {
    expect(platform_unavailable_text(info)).toBe('Not available on Windows yet');
    expect(platform_unavailable_text(DEFAULT_PLATFORM_INFO)).toBe('Not available on Linux yet');
  });
});
