import { describe, expect, it } from 'vitest';
import { type AreaSettings, type AreaState, buildAreaState, defaultAreaSettings } from './area_settings';
import {
  committedNumber,
  digitsOnly,
  lockTitle,
  type PanelPlace,
  refittedArea,
  shownSize,
  sizeNote,
  toggledLock,
  typedSize,
  unitText,
} from './area_settings_panel_model';

const display = { id: 2, x: 0, y: 0, width: 1280, height: 800, isMain: true, isBuiltin: false, hasPointer: true };
const stored = { displayId: 2, x: 100, y: 100, width: 400, height: 300 };

function place(change: Omit<Partial<PanelPlace>, 'settings'> & { settings?: Partial<AreaSettings> } = {}): PanelPlace {
  const settings = { ...defaultAreaSettings, ...change.settings };
  return {
    state: buildAreaState(settings, stored, 2, false),
    storedArea: stored,
    pickerOpen: false,
    displays: [display],
    ...change,
    settings,
  };
}

describe('the area settings panel', () => {
  it.each([
    ['250', 100, 7680, 250],
    ['9000', 100, 7680, 7680],
    ['100', 100, 7680, null],
    ['0', 100, 7680, null],
    ['', 100, 7680, null],
    ['12.6', null, 100, 13],
    ['150', 3, 100, 100],
  ])('commits %j over %j (at most %j) as %j', (text, current, maximum, committed) => {
    expect(committedNumber(text, current, maximum)).toBe(committed);
  });

  it('keeps digits only', () => {
    expect(digitsOnly('1a2-3.4 ')).toBe('1234');
  });

  it('shows the locked size in pixels, else the current area by its unit, with the display scale', () => {
    expect(shownSize(place({ settings: { exactSize: { width: 1920, height: 1080 } } }))).toEqual({ width: 1920, height: 1080, unit: 'px' });
    expect(shownSize(place())).toEqual({ width: 800, height: 600, unit: 'px' });
    expect(shownSize(place({ state: null }))).toEqual({ width: 400, height: 300, unit: 'pt' });
    expect(shownSize(place({ storedArea: null, state: null }))).toBeNull();
    const open: AreaState = { ...buildAreaState(defaultAreaSettings, { ...stored, width: 50, height: 40 }, 1, true) };
    expect(shownSize(place({ pickerOpen: true, state: open }))).toEqual({ width: 50, height: 40, unit: 'px' });
    expect(unitText('px', place().state)).toBe('px · @2x');
    expect(unitText('pt', buildAreaState(defaultAreaSettings, stored, 1, false))).toBe('pt');
    expect(sizeNote(place().state)).toBe(
      'Sizes are physical pixels; on this HiDPI display 1 pt = 2 px. A locked size moves but does not resize.',
    );
    expect(sizeNote(null)).toBe('Sizes are physical pixels. A locked size moves but does not resize.');
  });

  it('locks the shown size made even, unlocks, and has nothing to lock without an area', () => {
    const locked = { ...defaultAreaSettings, exactSize: { width: 1280, height: 720 } };
    expect(lockTitle(locked, null)).toBe('Unlock the size');
    expect(toggledLock(locked, null)).toBeNull();
    const shown = { width: 801, height: 601, unit: 'px' as const };
    expect(lockTitle(defaultAreaSettings, shown)).toBe('Lock 801 × 601: the area moves but does not resize');
    expect(toggledLock(defaultAreaSettings, shown)).toEqual({ width: 800, height: 600 });
    expect(lockTitle(defaultAreaSettings, null)).toBe('Draw an area first, or pick a preset');
    expect(toggledLock(defaultAreaSettings, null)).toBeUndefined();
  });

  it('refits the stored area to a ratio or a lock only while the picker is closed', () => {
    expect(refittedArea(place({ settings: { ratio: '1:1' } }))?.area).toMatchObject({ displayId: 2, width: 300, height: 300 });
    const lockedOn = refittedArea(place({ settings: { exactSize: { width: 1920, height: 1080 } } }));
    expect(lockedOn).toEqual({ area: { displayId: 2, x: 100, y: 100, width: 960, height: 540, pixelWidth: 1920, pixelHeight: 1080 }, scale: 2 });
    // The state's scale counts only for an area on the same display.
    const elsewhere = buildAreaState(defaultAreaSettings, { ...stored, displayId: 9 }, 2, false);
    const refitted = refittedArea(place({ state: elsewhere, settings: { exactSize: { width: 1920, height: 1080 } } }));
    expect(refitted).toMatchObject({ area: { x: 0, y: 0, width: 1280, height: 800 }, scale: null });
    expect(refittedArea(place({ pickerOpen: true, settings: { ratio: '1:1' } }))).toBeNull();
    expect(refittedArea(place({ storedArea: null, settings: { ratio: '1:1' } }))).toBeNull();
  });

  it('turns a typed side into a new lock, a resize of the open area, or a resized stored area', () => {
    expect(typedSize(place({ settings: { exactSize: { width: 1920, height: 1080 } } }), 'width', 1001)).toEqual({
      kind: 'lock',
      size: { width: 1000, height: 1080 },
    });
    expect(typedSize(place({ pickerOpen: true, settings: { ratio: '16:9' } }), 'width', 1600)).toEqual({
      kind: 'resize-open',
      size: { width: 1600, height: 900 },
    });
    expect(typedSize(place(), 'height', 1000)).toEqual({
      kind: 'store',
      area: { displayId: 2, x: 100, y: 100, width: 400, height: 500 },
      scale: 2,
    });
    expect(typedSize(place({ storedArea: null, state: null }), 'width', 500)).toBeNull();
  });
});
