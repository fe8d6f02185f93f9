import { isSplitMode, MAX_SCRIPT_LENGTH, type SplitMode } from '../edit_model/script/teleprompter_script';

export type ScrollMode = 'auto' | 'manual';
export type TeleprompterTheme = 'dark' | 'light' | 'contrast';
export type TextAlign = 'left' | 'center';

export interface TeleprompterSettings {
  readonly scrollMode: ScrollMode;
  readonly wordsPerMinute: number;
  readonly fontSize: number;
  readonly lineHeight: number;
  readonly lineWidth: number;
  readonly theme: TeleprompterTheme;
  readonly align: TextAlign;
  readonly mirror: boolean;
  readonly flip: boolean;
  readonly markerPosition: number;
  readonly focusMode: boolean;
  readonly opacity: number;
  readonly splitMode: SplitMode;
}

export const DEFAULT_TELEPROMPTER_SETTINGS: TeleprompterSettings = {
  scrollMode: 'auto',
  wordsPerMinute: 140,
  fontSize: 36,
  lineHeight: 1.45,
  lineWidth: 80,
  theme: 'dark',
  align: 'left',
  mirror: false,
  flip: false,
  markerPosition: 0.3,
  focusMode: true,
  opacity: 0.94,
  splitMode: 'auto',
};

type NumericField = 'wordsPerMinute' | 'fontSize' | 'lineHeight' | 'lineWidth' | 'markerPosition' | 'opacity';

/** Bounds, step and decimals of each number; the sliders use the same table. */
export const NUMBER_BOUNDS: Readonly<
  Record<NumericField, { readonly min: number; readonly max: number; readonly step: number; readonly decimals: number }>
> = {
  wordsPerMinute: { min: 60, max: 260, step: 5, decimals: 0 },
  fontSize: { min: 18, max: 96, step: 2, decimals: 0 },
  lineHeight: { min: 1.1, max: 2.2, step: 0.05, decimals: 2 },
  lineWidth: { min: 40, max: 100, step: 5, decimals: 0 },
  markerPosition: { min: 0.1, max: 0.6, step: 0.05, decimals: 2 },
  opacity: { min: 0.5, max: 1, step: 0.05, decimals: 2 },
};

function clampNumber(field: NumericField, value: unknown): number {
  const bounds = NUMBER_BOUNDS[field];
  const number = typeof value === 'number' && Number.isFinite(value) ? value : DEFAULT_TELEPROMPTER_SETTINGS[field];
  const limited = Math.min(bounds.max, Math.max(bounds.min, number));
  const scale = 10 ** bounds.decimals;
  return Math.round(limited * scale) / scale;
}

function oneOf<T extends string>(value: unknown, values: readonly T[], fallback: T): T {
  return typeof value === 'string' && (values as readonly string[]).includes(value) ? (value as T) : fallback;
}

function flag(value: unknown, fallback: boolean): boolean {
  return typeof value === 'boolean' ? value : fallback;
}

/** Each field of `value` within its bounds or values; anything unusable takes its default. */
export function clampTeleprompterSettings(value: unknown): TeleprompterSettings {
  const fields = typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};
  const d = DEFAULT_TELEPROMPTER_SETTINGS;
  return {
    scrollMode: oneOf(fields['scrollMode'], ['auto', 'manual'], d.scrollMode),
    wordsPerMinute: clampNumber('wordsPerMinute', fields['wordsPerMinute']),
    fontSize: clampNumber('fontSize', fields['fontSize']),
    lineHeight: clampNumber('lineHeight', fields['lineHeight']),
    lineWidth: clampNumber('lineWidth', fields['lineWidth']),
    theme: oneOf(fields['theme'], ['dark', 'light', 'contrast'], d.theme),
    align: oneOf(fields['align'], ['left', 'center'], d.align),
    mirror: flag(fields['mirror'], d.mirror),
    flip: flag(fields['flip'], d.flip),
    markerPosition: clampNumber('markerPosition', fields['markerPosition']),
    focusMode: flag(fields['focusMode'], d.focusMode),
    opacity: clampNumber('opacity', fields['opacity']),
    splitMode: isSplitMode(fields['splitMode']) ? fields['splitMode'] : d.splitMode,
  };
}

export const TELEPROMPTER_STORAGE_KEY = 'vantorix-teleprompter';

export interface StoredTeleprompter {
  readonly settings: TeleprompterSettings;
  readonly script: string;
}

/** The stored state, or null when nothing usable is stored. */
export function parseStoredTeleprompter(text: string | null): StoredTeleprompter | null {
  if (text === null || text === '') return null;
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof stored !== 'object' || stored === null) return null;
  const { settings, script } = stored as { settings?: unknown; script?: unknown };
  return {
    settings: clampTeleprompterSettings(settings),
    script: typeof script === 'string' ? script.slice(0, MAX_SCRIPT_LENGTH) : '',
  };
}

export interface ThemeColours {
  /** red, green, blue of the background, drawn with the settings' opacity */
  readonly background: readonly [number, number, number];
  readonly text: string;
  readonly marker: string;
  readonly heading: string;
}

export const TELEPROMPTER_THEMES: Readonly<Record<TeleprompterTheme, ThemeColours>> = {
  dark: { background: [11, 13, 20], text: '#f8fafc', marker: '#f43f5e', heading: '#a5b4fc' },
  light: { background: [255, 255, 255], text: '#0f172a', marker: '#e11d48', heading: '#4338ca' },
  contrast: { background: [0, 0, 0], text: '#fde047', marker: '#22d3ee', heading: '#ffffff' },
};

/** Pixels per second that carry the whole script past the marker at the given speed. */
export function scrollSpeed(range: number, words: number, wordsPerMinute: number): number {
  if (!(range > 0) || !(words > 0) || !(wordsPerMinute > 0)) return 0;
  return (range / words) * (wordsPerMinute / 60);
}

/** Milliseconds of reading left from `position` of `range` pixels. */
export function readingTimeLeft(words: number, wordsPerMinute: number, position: number, range: number): number {
  const total = Math.round((words / wordsPerMinute) * 60_000);
  if (!(range > 0)) return total;
  return Math.round(total * (1 - position / range));
}

/** m:ss of a time in milliseconds, never below zero. */
export function minutesSeconds(ms: number): string {
  const seconds = Math.max(0, Math.round(ms / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

/** The editor's reading time: "{n}s" under a minute, else "{m}m {ss}s". */
export function readingTimeText(words: number, wordsPerMinute: number): string {
  const seconds = Math.round((words / wordsPerMinute) * 60);
  if (seconds < 60) return `${seconds}s`;
  return `${Math.floor(seconds / 60)}m ${String(seconds % 60).padStart(2, '0')}s`;
}

/** The vertical mask of focus mode: faded outside the reading zone around the marker. */
export function focusMask(markerPosition: number): string {
  const marker = markerPosition * 100;
  const clamp = (value: number) => Math.min(100, Math.max(0, value));
  return `linear-gradient(to bottom, rgba(0,0,0,0.28) 0%, black ${clamp(marker - 10)}%, black ${clamp(marker + 22)}%, rgba(0,0,0,0.28) 100%)`;
}
