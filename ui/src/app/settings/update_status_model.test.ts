import { describe, expect, it } from 'vitest';
import { DEFAULT_UPDATE_STATUS, readUpdateStatus, type UpdateStatus, updateBannerModel, updateSummaryText } from './update_status_model';

const NOW = 1_766_000_000_000;
const on = (change: Partial<UpdateStatus>): UpdateStatus => ({
  ...DEFAULT_UPDATE_STATUS,
  enabled: true,
  offReason: null,
  currentVersion: '0.1.1',
  ...change,
});

describe('updateBannerModel', () => {
  it.each([
    [on({ phase: 'ready', version: '0.2.0' }), { text: 'Update available: version 0.2.0.', action: 'restart' }],
    [on({ phase: 'restart_held', version: '0.2.0' }), { text: 'Vantorix will restart to update to version 0.2.0 when the capture finishes.', action: null }],
    [on({ phase: 'installing', version: '0.2.0' }), { text: 'Installing version 0.2.0…', action: null }],
    [on({ phase: 'downloading', version: '0.2.0' }), null],
    [on({ phase: 'error', version: '0.2.0' }), null],
    [on({ phase: 'ready', version: null }), null],
    [{ ...on({ phase: 'ready', version: '0.2.0' }), enabled: false }, null],
  ])('%#', (status, model) => {
    expect(updateBannerModel(status)).toEqual(model);
  });
});

describe('updateSummaryText', () => {
  it.each([
    [DEFAULT_UPDATE_STATUS, 'Automatic updates are off in this build.'],
    [{ ...DEFAULT_UPDATE_STATUS, offReason: 'debug_build' as const }, "Development builds don't update themselves."],
    [on({ phase: 'checking' }), 'Checking for updates…'],
    [on({ phase: 'downloading', version: '0.2.0', progress: 0.456 }), 'Downloading version 0.2.0 (46%)…'],
    [on({ phase: 'downloading', version: '0.2.0', progress: 0.005 }), 'Downloading version 0.2.0 (1%)…'],
    [on({ phase: 'downloading', version: '0.2.0', progress: null }), 'Downloading version 0.2.0…'],
    [on({ phase: 'ready', version: '0.2.0' }), 'Version 0.2.0 is ready. Restart Vantorix to update.'],
    [on({ phase: 'restart_held', version: '0.2.0' }), 'Version 0.2.0 installs when the capture finishes.'],
    [on({ phase: 'installing', version: '0.2.0' }), 'Installing version 0.2.0…'],
    [on({ phase: 'error', error: 'Couldn\'t check for updates: offline' }), "Couldn't check for updates: offline"],
    [on({ phase: 'error' }), "Couldn't check for updates."],
    [on({ phase: 'up_to_date' }), 'Vantorix is up to date.'],
    [on({ phase: 'up_to_date', lastCheckedAt: NOW - 59_000 }), 'Vantorix is up to date. Checked just now.'],
    [on({ phase: 'up_to_date', lastCheckedAt: NOW - 90_000 }), 'Vantorix is up to date. Checked 1 minute ago.'],
    [on({ phase: 'up_to_date', lastCheckedAt: NOW - 61 * 60_000 }), 'Vantorix is up to date. Checked 1 hour ago.'],
    [on({ phase: 'up_to_date', lastCheckedAt: NOW - 2 * 86_400_000 }), 'Vantorix is up to date. Checked 2 days ago.'],
    [on({ phase: 'up_to_date', lastCheckedAt: NOW + 10_000 }), 'Vantorix is up to date. Checked just now.'],
    [on({ phase: 'idle' }), 'Vantorix checks for updates when it opens and every few hours.'],
  ])('%#: %s', (status, sentence) => {
    expect(updateSummaryText(status, NOW)).toBe(sentence);
  });
});

describe('readUpdateStatus', () => {
  it('reads the core record and refuses anything else', () => {
    expect(readUpdateStatus({ ...on({ phase: 'ready', version: '0.2.0' }) })).toEqual(on({ phase: 'ready', version: '0.2.0' }));
    expect(readUpdateStatus({ enabled: true, phase: 'later' })).toBeNull();
    expect(readUpdateStatus({ phase: 'idle' })).toBeNull();
    expect(readUpdateStatus('ready')).toBeNull();
  });
});
