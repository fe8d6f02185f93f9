/**
 * The area settings that the pickers and the recorder bar share: aspect-ratio presets, exact output
 * sizes, size limits, quick capture, the last area, and the state record the pickers announce.
 */
import type { AreaSelection } from '../desktop/desktop_api';
import { readArea } from './capture_targets';
import {
  applyAspectRatio,
  clampValue,
  type Rect,
  type Size,
  sizeLabel,
  toPixels,
  whole,
} from './area_geometry';

export const AREA_SETTINGS_KEY = 'vantorix-area-settings';
export const LAST_AREA_KEY = 'vantorix-area-last';
export const MAX_PIXEL_SIDE = 7680;
const MIN_EXACT_SIDE = 64;
const MIN_AREA_SIDE = 32;

export interface RatioPreset {
  readonly id: string;
  readonly label: string;
  readonly width: number;
  readonly height: number;
  readonly hint: string | null;
}

export const ratioPresets: readonly RatioPreset[] = [
  { id: 'free', label: 'Free', width: 0, height: 0, hint: null },
  { id: '16:9', label: '16:9', width: 16, height: 9, hint: 'Widescreen' },
  { id: '9:16', label: '9:16', width: 9, height: 16, hint: 'Vertical' },
  { id: '1:1', label: '1:1', width: 1, height: 1, hint: 'Square' },
  { id: '4:5', label: '4:5', width: 4, height: 5, hint: 'Portrait' },
  { id: '4:3', label: '4:3', width: 4, height: 3, hint: 'Classic' },
  { id: '21:9', label: '21:9', width: 21, height: 9, hint: 'Ultrawide' },
  { id: 'custom', label: 'Custom', width: 0, height: 0, hint: null },
];

export const sizePresets: readonly (Size & { readonly label: string })[] = [
  { width: 1920, height: 1080, label: '1080p' },
  { width: 1280, height: 720, label: '720p' },
  { width: 3840, height: 2160, label: '4K' },
  { width: 1080, height: 1920, label: 'Vertical' },
  { width: 1080, height: 1080, label: 'Square' },
  { width: 1080, height: 1350, label: 'Portrait 4:5' },
];

export interface SizeLimits {
  readonly enabled: boolean;
  readonly minWidth: number;
  readonly minHeight: number;
  readonly maxWidth: number;
  readonly maxHeight: number;
}

export interface AreaSettings {
  readonly ratio: string;
  readonly customRatio: Size;
  readonly exactSize: Size | null;
  readonly limits: SizeLimits;
  readonly quickCapture: boolean;
}

export const defaultAreaSettings: AreaSettings = {
  ratio: 'free',
  customRatio: { width: 3, height: 2 },
  exactSize: null,
  limits: { enabled: false, minWidth: 640, minHeight: 360, maxWidth: 3840, maxHeight: 2160 },
  quickCapture: false,
};

/** An area relative to its display, with the exact pixel size when one is set. */
export type DisplayArea = AreaSelection;

export interface AreaState extends AreaSettings {
  readonly area: DisplayArea | null;
  readonly pixelWidth: number | null;
  readonly pixelHeight: number | null;
  readonly scale: number | null;
  readonly label: string | null;
  readonly readout: string | null;
  readonly pickerOpen: boolean;
}

export interface LastArea {
  readonly area: DisplayArea;
  readonly scale: number | null;
}

/** Where the settings and the last area are kept: the mirrored local storage. */
export interface AreaStorage {
  text(key: string): string | null;
  write(key: string, text: string): void;
}

type Loose = Readonly<Record<string, unknown>>;

function loose(value: unknown): Loose {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Loose) : {};
}

function isFinite(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

function ratioSide(value: unknown, fallback: number): number {
  return isFinite(value) && value > 0 ? Math.min(whole(value), 100) || fallback : fallback;
}

function exactSide(value: number): number {
  const side = clampValue(whole(value), MIN_EXACT_SIDE, MAX_PIXEL_SIDE);
  return side % 2 === 0 ? side : side - 1;
}

export function normalizeExactSize(value: unknown): Size | null {
  const { width, height } = loose(value);
  if (!isFinite(width) || !isFinite(height)) return null;
  return { width: exactSide(width), height: exactSide(height) };
}

function limitSide(value: unknown, fallback: number): number {
  return isFinite(value) && value > 0 ? Math.min(whole(value), MAX_PIXEL_SIDE) : fallback;
}

export function normalizeAreaSettings(value: unknown): AreaSettings {
  const stored = loose(value);
  const defaults = defaultAreaSettings;
  const ratio = typeof stored['ratio'] === 'string' && ratioPresets.some((p) => p.id === stored['ratio']) ? stored['ratio'] : 'free';
  const custom = loose(stored['customRatio']);
  const limits = loose(stored['limits']);
  const minWidth = limitSide(limits['minWidth'], defaults.limits.minWidth);
  const minHeight = limitSide(limits['minHeight'], defaults.limits.minHeight);
  return {
    ratio,
    customRatio: {
      width: ratioSide(custom['width'], defaults.customRatio.width),
      height: ratioSide(custom['height'], defaults.customRatio.height),
    },
    exactSize: stored['exactSize'] === null || stored['exactSize'] === undefined ? null : normalizeExactSize(stored['exactSize']),
    limits: {
      enabled: limits['enabled'] === true,
      minWidth,
      minHeight,
      maxWidth: Math.max(limitSide(limits['maxWidth'], defaults.limits.maxWidth), minWidth),
      maxHeight: Math.max(limitSide(limits['maxHeight'], defaults.limits.maxHeight), minHeight),
    },
    quickCapture: stored['quickCapture'] === true,
  };
}

function parse(text: string | null): unknown {
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

export function loadAreaSettings(storage: AreaStorage): AreaSettings {
  const stored = parse(storage.text(AREA_SETTINGS_KEY));
  return stored === undefined ? defaultAreaSettings : normalizeAreaSettings(stored);
}

export function saveAreaSettings(storage: AreaStorage, settings: AreaSettings): void {
  try {
    storage.write(AREA_SETTINGS_KEY, JSON.stringify(normalizeAreaSettings(settings)));
  } catch {
    // The mirrored storage has passed the value on to the core already; nothing to tell the user.
  }
}

export function plainArea(area: DisplayArea): DisplayArea {
  return { displayId: area.displayId, x: area.x, y: area.y, width: area.width, height: area.height };
}

function withPixels(area: DisplayArea, pixels: Size | null): DisplayArea {
  return pixels === null ? plainArea(area) : { ...plainArea(area), pixelWidth: pixels.width, pixelHeight: pixels.height };
}

export function loadLastArea(storage: AreaStorage): LastArea | null {
  const stored = loose(parse(storage.text(LAST_AREA_KEY)));
  const area = readArea(stored['area']);
  if (area === null) return null;
  const scale = stored['scale'];
  return { area, scale: isFinite(scale) && scale > 0 ? scale : null };
}

export function saveLastArea(storage: AreaStorage, area: DisplayArea, scale: number | null): void {
  try {
    storage.write(LAST_AREA_KEY, JSON.stringify({ area, scale }));
  } catch {
    // As for the settings: the mirror has the value.
  }
}

export function ratioOf(settings: AreaSettings): number | null {
  if (settings.ratio === 'free') return null;
  if (settings.ratio === 'custom') {
    const { width, height } = settings.customRatio;
    return width > 0 && height > 0 ? width / height : null;
  }
  const preset = ratioPresets.find((p) => p.id === settings.ratio);
  return preset !== undefined && preset.height > 0 ? preset.width / preset.height : null;
}

export function settingsLabel(settings: AreaSettings): string {
  if (settings.exactSize !== null) return `${settings.exactSize.width}×${settings.exactSize.height}`;
  if (settings.ratio === 'custom') return `${settings.customRatio.width}:${settings.customRatio.height}`;
  return ratioPresets.find((p) => p.id === settings.ratio)?.label ?? 'Free';
}

export interface AreaConstraints {
  readonly ratio: number | null;
  readonly min: Size;
  readonly max: Size | null;
}

export function areaConstraints(settings: AreaSettings, scale: number | null | undefined): AreaConstraints {
  const s = typeof scale === 'number' && scale > 0 ? scale : 1;
  const { limits } = settings;
  return {
    ratio: ratioOf(settings),
    min: limits.enabled
      ? { width: Math.max(MIN_AREA_SIDE, Math.ceil(limits.minWidth / s)), height: Math.max(MIN_AREA_SIDE, Math.ceil(limits.minHeight / s)) }
      : { width: MIN_AREA_SIDE, height: MIN_AREA_SIDE },
    max: limits.enabled ? { width: Math.floor(limits.maxWidth / s), height: Math.floor(limits.maxHeight / s) } : null,
  };
}

export function areaPixelSize(area: DisplayArea, scale: number | null | undefined): Size {
  if (isFinite(area.pixelWidth) && isFinite(area.pixelHeight)) return { width: area.pixelWidth, height: area.pixelHeight };
  return toPixels(area, scale ?? 1);
}

export function buildAreaState(
  settings: AreaSettings,
  area: DisplayArea | null,
  scale: number | null,
  pickerOpen: boolean,
): AreaState {
  const pixels = area === null ? null : areaPixelSize(area, scale);
  return {
    ...settings,
    area,
    pixelWidth: pixels?.width ?? null,
    pixelHeight: pixels?.height ?? null,
    scale,
    label: pixels === null ? null : sizeLabel(pixels, scale ?? 1),
    readout: pixels === null ? null : `${pixels.width}×${pixels.height}`,
    pickerOpen,
  };
}

export function currentAreaState(storage: AreaStorage): AreaState {
  const last = loadLastArea(storage);
  return buildAreaState(loadAreaSettings(storage), last?.area ?? null, last?.scale ?? null, false);
}

export interface DisplaySizeReading {
  readonly width: number;
  readonly height: number;
  readonly unit: 'px' | 'pt';
}

export function areaDisplaySize(
  area: DisplayArea | null,
  state: AreaState | null,
  preferState: boolean,
): DisplaySizeReading | null {
  if (preferState && state?.pickerOpen && state.area !== null && state.pixelWidth !== null && state.pixelHeight !== null) {
    return { width: state.pixelWidth, height: state.pixelHeight, unit: 'px' };
  }
  if (area === null || !(area.width > 0) || !(area.height > 0)) return null;
  if (isFinite(area.pixelWidth) && isFinite(area.pixelHeight)) return { width: area.pixelWidth, height: area.pixelHeight, unit: 'px' };
  if (state?.area && state.area.displayId === area.displayId && state.scale !== null) {
    return { ...toPixels(area, state.scale), unit: 'px' };
  }
  return { width: whole(area.width), height: whole(area.height), unit: 'pt' };
}

export function restateArea(state: AreaState | null, settings: unknown): AreaState {
  const normalized = normalizeAreaSettings(settings);
  if (state === null) return buildAreaState(normalized, null, null, false);
  const area = state.area === null ? null : withPixels(state.area, normalized.exactSize);
  return buildAreaState(normalized, area, state.scale, state.pickerOpen);
}

export function editExactSize(size: Size, key: 'width' | 'height', value: number, ratio: number | null): Size | null {
  if (!(Number.isFinite(value) && value > 0)) return null;
  const edited = { ...size, [key]: whole(value) };
  if (ratio === null || !(ratio > 0)) return edited;
  if (key === 'width') return { width: edited.width, height: Math.max(1, whole(edited.width / ratio)) };
  return { width: Math.max(1, whole(edited.height * ratio)), height: edited.height };
}

export function areaForExactSize(
  area: DisplayArea,
  exact: Size,
  scale: number | null | undefined,
  display: Size | null,
): DisplayArea {
  const s = typeof scale === 'number' && scale > 0 ? scale : 1;
  let width = Math.max(MIN_AREA_SIDE, whole(exact.width / s));
  let height = Math.max(MIN_AREA_SIDE, whole(exact.height / s));
  let { x, y } = area;
  if (display !== null && display.width > 0 && display.height > 0) {
    width = Math.min(width, whole(display.width));
    height = Math.min(height, whole(display.height));
    x = clampValue(x, 0, display.width - width);
    y = clampValue(y, 0, display.height - height);
  }
  return { displayId: area.displayId, x, y, width, height };
}

function wholeArea(area: DisplayArea): DisplayArea {
  return { ...area, x: whole(area.x), y: whole(area.y), width: whole(area.width), height: whole(area.height) };
}

export function applySettingsToArea(
  area: DisplayArea,
  settings: AreaSettings,
  scale: number | null | undefined,
  display: Size | null,
): DisplayArea {
  if (settings.exactSize !== null) {
    return wholeArea({
      ...areaForExactSize(area, settings.exactSize, scale, display),
      pixelWidth: settings.exactSize.width,
      pixelHeight: settings.exactSize.height,
    });
  }
  const ratio = ratioOf(settings);
  if (ratio === null) return wholeArea(plainArea(area));
  const side = 4 * Math.max(area.width, area.height);
  const bounds: Rect = display !== null ? { x: 0, y: 0, ...display } : { x: area.x, y: area.y, width: side, height: side };
  const fitted = applyAspectRatio(plainArea(area), ratio, bounds);
  return wholeArea({ displayId: area.displayId, ...fitted });
}
