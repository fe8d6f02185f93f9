import { describe, expect, it } from 'vitest';
import {
  applySettingsToArea,
  areaConstraints,
  areaForExactSize,
  type AreaStorage,
  buildAreaState,
  currentAreaState,
  defaultAreaSettings,
  editExactSize,
  loadAreaSettings,
  loadLastArea,
  normalizeAreaSettings,
  normalizeExactSize,
  restateArea,
  saveLastArea,
  settingsLabel,
} from './area_settings';

function memory(entries: Record<string, string> = {}): AreaStorage & { entries: Record<string, string> } {
  return {
    entries,
    text: (key) => entries[key] ?? null,
    write: (key, text) => {
      entries[key] = text;
    },
  };
}

describe('normalizeExactSize', () => {
  it.each([
    [{ width: 1921, height: 1079 }, { width: 1920, height: 1078 }],
    [{ width: 10, height: 10 }, { width: 64, height: 64 }],
    [{ width: 9000, height: 100 }, { width: 7680, height: 100 }],
    [{ width: 100.5, height: 99.5 }, { width: 100, height: 100 }],
    [{ width: '1920', height: 1080 }, null],
    [{ width: Infinity, height: 1080 }, null],
    [null, null],
  ])('%o gives %o', (value, expected) => expect(normalizeExactSize(value)).toEqual(expected));
});

describe('normalizeAreaSettings', () => {
  it('gives the defaults for anything unreadable', () => {
    expect(normalizeAreaSettings(undefined)).toEqual(defaultAreaSettings);
    expect(normalizeAreaSettings([1, 2])).toEqual(defaultAreaSettings);
  });

  it.each([
    [{ ratio: '3:2' }, { ratio: 'free' }],
    [{ ratio: '21:9' }, { ratio: '21:9' }],
    [{ customRatio: { width: 250, height: 2.4 } }, { customRatio: { width: 100, height: 2 } }],
    [{ customRatio: { width: -1, height: 'x' } }, { customRatio: { width: 3, height: 2 } }],
    [{ exactSize: { width: 1921, height: 1079 } }, { exactSize: { width: 1920, height: 1078 } }],
    [{ exactSize: { width: 'a' } }, { exactSize: null }],
    [{ quickCapture: 'yes' }, { quickCapture: false }],
    [{ quickCapture: true }, { quickCapture: true }],
    [
      { limits: { enabled: 1, minWidth: 640, maxWidth: 100, minHeight: 9000, maxHeight: 'x' } },
      { limits: { enabled: false, minWidth: 640, minHeight: 7680, maxWidth: 640, maxHeight: 7680 } },
    ],
  ])('%o', (value, part) => expect(normalizeAreaSettings(value)).toEqual({ ...defaultAreaSettings, ...part }));

  it('reads stored text, and broken text as the defaults', () => {
    expect(loadAreaSettings(memory({ 'vantorix-area-settings': '{"ratio":"1:1"}' })).ratio).toBe('1:1');
    expect(loadAreaSettings(memory({ 'vantorix-area-settings': '{"ratio":' }))).toEqual(defaultAreaSettings);
  });
});

describe('labels and constraints', () => {
  it.each([
    [{}, 'Free'],
    [{ ratio: '16:9' }, '16:9'],
    [{ ratio: 'custom', customRatio: { width: 5, height: 4 } }, '5:4'],
    [{ ratio: '16:9', exactSize: { width: 1920, height: 1080 } }, '1920×1080'],
  ])('settingsLabel of %o', (part, label) => expect(settingsLabel({ ...defaultAreaSettings, ...part })).toBe(label));

  it('turns pixel limits into points at the display scale', () => {
    const limits = { enabled: true, minWidth: 641, minHeight: 40, maxWidth: 3841, maxHeight: 2160 };
    expect(areaConstraints({ ...defaultAreaSettings, limits }, 2)).toEqual({
      ratio: null,
      min: { width: 321, height: 32 },
      max: { width: 1920, height: 1080 },
    });
    expect(areaConstraints(defaultAreaSettings, 0)).toEqual({ ratio: null, min: { width: 32, height: 32 }, max: null });
  });
});

describe('exact sizes', () => {
  it.each([
    [{ width: 1920, height: 1080 }, 'width', 1280, 16 / 9, { width: 1280, height: 720 }],
    [{ width: 1920, height: 1080 }, 'height', 1000, 16 / 9, { width: 1778, height: 1000 }],
    [{ width: 1920, height: 1080 }, 'width', 1280.4, null, { width: 1280, height: 1080 }],
    [{ width: 1920, height: 1080 }, 'width', 1, 100, { width: 1, height: 1 }],
    [{ width: 1920, height: 1080 }, 'width', 0, null, null],
    [{ width: 1920, height: 1080 }, 'width', NaN, null, null],
  ] as const)('editExactSize(%o, %s, %d)', (size, key, value, ratio, expected) => {
    expect(editExactSize(size, key, value, ratio)).toEqual(expected);
  });

  it.each([
    ['at scale 2', { width: 1920, height: 1080 }, 2, { width: 1512, height: 982 }, { x: 100, y: 100, width: 960, height: 540 }],
    ['pulled back inside', { width: 1920, height: 1080 }, 1, { width: 1512, height: 982 }, { x: 0, y: 0, width: 1512, height: 982 }],
    ['never below 32 points', { width: 40, height: 40 }, 2, null, { x: 100, y: 100, width: 32, height: 32 }],
    ['unknown display', { width: 1920, height: 1080 }, 1, null, { x: 100, y: 100, width: 1920, height: 1080 }],
  ])('areaForExactSize %s', (_, exact, scale, display, expected) => {
    expect(areaForExactSize({ displayId: 3, x: 100, y: 100, width: 10, height: 10 }, exact, scale, display)).toEqual({
      displayId: 3,
      ...expected,
    });
  });
});

describe('applySettingsToArea', () => {
  const area = { displayId: 1, x: 100.4, y: 100, width: 400, height: 300, pixelWidth: 800, pixelHeight: 600 };
  it.each([
    ['free drops the pixel sizes', {}, { displayId: 1, x: 100, y: 100, width: 400, height: 300 }],
    ['a ratio fits within the display', { ratio: '1:1' }, { displayId: 1, x: 150, y: 100, width: 300, height: 300 }],
    [
      'an exact size sets both',
      { exactSize: { width: 1280, height: 720 } },
      { displayId: 1, x: 100, y: 100, width: 640, height: 360, pixelWidth: 1280, pixelHeight: 720 },
    ],
  ])('%s', (_, part, expected) => {
    expect(applySettingsToArea(area, { ...defaultAreaSettings, ...part }, 2, { width: 1512, height: 982 })).toEqual(expected);
  });

  it('without a display size keeps the ratio around the area', () => {
    expect(applySettingsToArea({ displayId: 1, x: 0, y: 0, width: 90, height: 160 }, { ...defaultAreaSettings, ratio: '16:9' }, 1, null)).toEqual({
      displayId: 1,
      x: 0,
      y: 55,
      width: 90,
      height: 51,
    });
  });
});

describe('area state', () => {
  it('builds labels from the pixel size, the exact one first', () => {
    const state = buildAreaState(defaultAreaSettings, { displayId: 1, x: 0, y: 0, width: 960, height: 540 }, 2, true);
    expect(state).toMatchObject({ pixelWidth: 1920, pixelHeight: 1080, label: '1920 × 1080 px (960 × 540 pt on HiDPI)', readout: '1920×1080', pickerOpen: true });
    expect(buildAreaState(defaultAreaSettings, null, null, false)).toMatchObject({ area: null, label: null, readout: null });
  });

  it('restates an area with new settings, adding or dropping the exact size', () => {
    const state = buildAreaState(defaultAreaSettings, { displayId: 1, x: 0, y: 0, width: 100, height: 50 }, 1, true);
    const exact = restateArea(state, { exactSize: { width: 640, height: 480 } });
    expect(exact.area).toEqual({ displayId: 1, x: 0, y: 0, width: 100, height: 50, pixelWidth: 640, pixelHeight: 480 });
    expect(exact.label).toBe('640 × 480 px');
    expect(restateArea(exact, {}).area).toEqual({ displayId: 1, x: 0, y: 0, width: 100, height: 50 });
    expect(restateArea(null, {})).toMatchObject({ area: null, scale: null, pickerOpen: false });
  });

  it('keeps the last area only with five finite numbers, and its scale only above 0', () => {
    const storage = memory();
    saveLastArea(storage, { displayId: 2, x: 1, y: 2, width: 300, height: 200 }, 0);
    expect(loadLastArea(storage)).toEqual({ area: { displayId: 2, x: 1, y: 2, width: 300, height: 200 }, scale: null });
    expect(currentAreaState(storage)).toMatchObject({ pixelWidth: 300, readout: '300×200', pickerOpen: false });
    storage.entries['vantorix-area-last'] = '{"area":{"displayId":2,"x":1,"y":2,"width":"300","height":200},"scale":2}';
    expect(loadLastArea(storage)).toBeNull();
  });
});
