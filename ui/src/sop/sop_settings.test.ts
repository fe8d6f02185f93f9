import { describe, expect, it } from 'vitest';
import { readSopSettings, SOP_SETTINGS_DEFAULTS, sopSettingsNotices } from './sop_settings';

describe('sop settings', () => {
  it('reads a reply with defaults for what is missing or wrong', () => {
    expect(readSopSettings({ screenshot: 'window' })).toEqual({ ...SOP_SETTINGS_DEFAULTS, screenshot: 'window' });
    expect(readSopSettings({ captureTyping: 'yes', screenshot: 'area' })).toEqual(SOP_SETTINGS_DEFAULTS);
    expect(readSopSettings(null)).toBeNull();
  });

  it.each([
    [true, true, true, false, false],
    [true, false, false, true, true],
    [false, true, false, false, false],
  ])('typing %s, accessibility %s, input monitoring %s: notices %s and %s', (typing, accessibility, monitoring, a, i) => {
    expect(sopSettingsNotices({ ...SOP_SETTINGS_DEFAULTS, captureTyping: typing }, { accessibility, inputMonitoring: monitoring })).toEqual({
      accessibility: a,
      inputMonitoring: i,
    });
  });
});
