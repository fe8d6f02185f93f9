import { describe, expect, it } from 'vitest';
import { readSopSettings, SOP_SETTINGS_DEFAULTS, sopSettingsNotices } from './sop_settings';

describe('sop settings', () => {
  it('reads a reply with defaults for what is missing or wrong', () => {
    expect(readSopSettings({ screenshot: 'window' })).toEqual({ ...SOP_SETTINGS_DEFAULTS, screenshot: 'window' });
    expect(readSopSettings({ captureTyping: 'yes', screenshot: 'area' })).toEqual(SOP_SETTINGS_DEFAULTS);
    expect(readSopSettings(null)).toBeNull();
  });

  it.each([
    [true, false],
    [false, true],
  ])('accessibility %s: accessibility notice %s', (accessibility, shown) => {
    expect(sopSettingsNotices({ accessibility })).toEqual({ accessibility: shown });
  });

  it('shows no notice before the capture state is known', () => {
    expect(sopSettingsNotices(null)).toEqual({ accessibility: false });
  });
});
