import { describe, expect, it } from 'vitest';
import { apply_version_settings, DEFAULT_EXPORT_SETTINGS, read_stored_export_settings, stored_export_settings } from './export_settings';

describe('export settings', () => {
  it.each([
    [null, DEFAULT_EXPORT_SETTINGS],
    ['{not json', DEFAULT_EXPORT_SETTINGS],
    ['[1,2]', DEFAULT_EXPORT_SETTINGS],
    ['{"formats":[],"quality":"huge","frameRate":24,"preferHevc":"yes"}', DEFAULT_EXPORT_SETTINGS],
    ['{"formats":["avi","webm","mov","webm","gif"],"quality":"small","frameRate":60,"resolution":"720p"}', { ...DEFAULT_EXPORT_SETTINGS, formats: ['webm', 'mov'], quality: 'small', frameRate: 60 }],
  ])('reads %j from local storage', (text, settings) => {
    expect(read_stored_export_settings(text)).toEqual(settings);
  });

  it('stores everything but the resolution and GIFs', () => {
    const text = stored_export_settings({ ...DEFAULT_EXPORT_SETTINGS, formats: ['mp4', 'gif'], resolution: '720p' });
    expect(JSON.parse(text)).toEqual({ formats: ['mp4'], frameRate: 'source', quality: 'high', preferHevc: false });
  });

  it("takes the version's valid values and shapes", () => {
    expect(apply_version_settings(DEFAULT_EXPORT_SETTINGS, { formats: ['gif', 'webm'], resolution: '1080p', shapes: ['vertical', 'oval'], quality: 3 })).toEqual({
      settings: { ...DEFAULT_EXPORT_SETTINGS, formats: ['gif', 'webm'], resolution: '1080p' },
      shapes: ['vertical'],
    });
    expect(apply_version_settings(DEFAULT_EXPORT_SETTINGS, 'garbage')).toEqual({ settings: DEFAULT_EXPORT_SETTINGS, shapes: null });
  });
});
