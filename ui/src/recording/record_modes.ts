import type { CapturePrefKey } from '../common/capture_prefs';
import type { SafeStorage } from '../common/safe_storage';
import { primary_modifier_flag, type PlatformOs, window_keys } from '../common/platform_names';

export type BarView = 'record' | 'screenshot';
export type RecordMode = 'studio' | 'quick' | 'gif';
export type DefaultView = BarView | 'last';
export type DefaultRecordMode = RecordMode | 'last';

/** Every record mode, in the bar's order; all are available on this system. */
export const RECORD_MODES: readonly RecordMode[] = ['studio', 'quick', 'gif'];

export const RECORD_MODE_LABELS: Readonly<Record<RecordMode, string>> = {
  studio: 'Record in Studio Mode',
  quick: 'Record Video',
  gif: 'Record GIF',
};

const DEFAULT_MODE_KEY: CapturePrefKey = 'vantorix-default-mode';
const LAST_VIEW_KEY: CapturePrefKey = 'vantorix-last-view';
const DEFAULT_RECORD_MODE_KEY: CapturePrefKey = 'vantorix-default-record-mode';
const LAST_RECORD_MODE_KEY: CapturePrefKey = 'vantorix-last-record-mode';
export const SELF_TIMER_KEY: CapturePrefKey = 'vantorix-self-timer';

/** Reads and writes of the mode keys: local storage, with writes mirrored to the core. */
export interface ModeStorage {
  readonly storage: SafeStorage;
  write(key: CapturePrefKey, text: string): void;
}

export function isRecordMode(value: unknown): value is RecordMode {
  return value === 'studio' || value === 'quick' || value === 'gif';
}

/** "screenshot" stays, "record" and "video" are the video tools, anything else is no view. */
export function normalizeView(value: unknown): BarView | null {
  if (value === 'screenshot') return 'screenshot';
  if (value === 'record' || value === 'video') return 'record';
  return null;
}

export function readDefaultView(store: ModeStorage): DefaultView {
  const stored = store.storage.text(DEFAULT_MODE_KEY);
  if (stored === 'last') return 'last';
  return normalizeView(stored) ?? 'record';
}

export function setDefaultView(store: ModeStorage, value: string): void {
  store.write(DEFAULT_MODE_KEY, value === 'screenshot' || value === 'last' ? value : 'record');
}

export function readLastView(store: ModeStorage): BarView {
  return normalizeView(store.storage.text(LAST_VIEW_KEY)) ?? 'record';
}

export function setLastView(store: ModeStorage, view: BarView): void {
  store.write(LAST_VIEW_KEY, view);
}

export function initialView(store: ModeStorage): BarView {
  const view = readDefaultView(store);
  return view === 'last' ? readLastView(store) : view;
}

export function readDefaultRecordMode(store: ModeStorage): DefaultRecordMode {
  const stored = store.storage.text(DEFAULT_RECORD_MODE_KEY);
  return isRecordMode(stored) ? stored : 'last';
}

export function setDefaultRecordMode(store: ModeStorage, value: DefaultRecordMode): void {
  store.write(DEFAULT_RECORD_MODE_KEY, value);
}

export function readLastRecordMode(store: ModeStorage): RecordMode {
  const stored = store.storage.text(LAST_RECORD_MODE_KEY);
  return isRecordMode(stored) ? stored : 'studio';
}

export function setLastRecordMode(store: ModeStorage, mode: RecordMode): void {
  store.write(LAST_RECORD_MODE_KEY, mode);
}

export function initialRecordMode(store: ModeStorage, available: readonly RecordMode[] = RECORD_MODES): RecordMode {
  const chosen = readDefaultRecordMode(store);
  const mode = chosen === 'last' ? readLastRecordMode(store) : chosen;
  return available.includes(mode) ? mode : 'studio';
}

/** The view and highlighted mode that a "recorder-shown" mode asks for. */
export function modeFromShownEvent(mode: unknown): { view: BarView | null; recordMode: RecordMode | null } {
  if (isRecordMode(mode)) return { view: 'record', recordMode: mode };
  return { view: normalizeView(mode), recordMode: null };
}

/** What enterKeyMode needs of a keyboard event. */
export interface EnterKey {
  readonly key: string;
  readonly repeat: boolean;
  readonly isComposing: boolean;
  readonly shiftKey: boolean;
  readonly altKey: boolean;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
}

/**
 * The record mode that Enter starts: Alt gives "gif", the primary modifier (Ctrl, or the
 * Command key on macOS) "studio", plain Enter the preferred mode, else "quick". Shift, the other modifier,
 * both Alt and the primary, a repeat or a composition give none.
 */
export function enterKeyMode(
  event: EnterKey,
  available: readonly RecordMode[],
  system: PlatformOs,
  preferred?: RecordMode | null,
): RecordMode | null {
  const primaryFlag = primary_modifier_flag(system);
  const primary = event[primaryFlag];
  const other = primaryFlag === 'metaKey' ? event.ctrlKey : event.metaKey;
  if (event.key !== 'Enter' || event.repeat || event.isComposing || event.shiftKey || other) return null;
  if (event.altKey && primary) return null;
  let mode: RecordMode;
  if (event.altKey) mode = 'gif';
  else if (primary) mode = 'studio';
  else mode = preferred !== undefined && preferred !== null && available.includes(preferred) ? preferred : 'quick';
  if (mode === 'quick' && !available.includes('quick')) mode = 'studio';
  return available.includes(mode) ? mode : null;
}

export type EnterKeyHints = Readonly<Record<RecordMode, string | null>>;

/** The key hint on each mode button; a preferred mode other than "quick" takes plain Enter's. */
export function enterKeyHints(system: PlatformOs, preferred?: RecordMode | null): EnterKeyHints {
  const hints: EnterKeyHints = {
    quick: window_keys('Enter', system),
    gif: window_keys('Alt+Enter', system),
    studio: window_keys('CmdOrCtrl+Enter', system),
  };
  if (preferred === undefined || preferred === null || preferred === 'quick') return hints;
  return { ...hints, [preferred]: hints.quick, quick: null };
}

export interface SelfTimer {
  readonly record: number;
  readonly screenshot: number;
}

export const DEFAULT_SELF_TIMER: SelfTimer = { record: 3, screenshot: 0 };
export const TIMER_CHOICES: readonly number[] = [0, 3, 5, 10];
const LONGEST_TIMER_SECONDS = 60;

/** Whole seconds within 0 to 60; anything that is not a finite number gives `fallback`. */
export function clampTimerSeconds(value: unknown, fallback: number): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return fallback;
  return Math.round(Math.min(LONGEST_TIMER_SECONDS, Math.max(0, value)));
}

export function parseSelfTimer(text: string | null): SelfTimer {
  if (text === null) return DEFAULT_SELF_TIMER;
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return DEFAULT_SELF_TIMER;
  }
  const fields = typeof stored === 'object' && stored !== null ? (stored as Record<string, unknown>) : {};
  return {
    record: clampTimerSeconds(fields['record'], DEFAULT_SELF_TIMER.record),
    screenshot: clampTimerSeconds(fields['screenshot'], DEFAULT_SELF_TIMER.screenshot),
  };
}

export function readSelfTimer(store: ModeStorage): SelfTimer {
  return parseSelfTimer(store.storage.text(SELF_TIMER_KEY));
}

export function writeSelfTimer(store: ModeStorage, timer: SelfTimer): SelfTimer {
  const clamped = {
    record: clampTimerSeconds(timer.record, DEFAULT_SELF_TIMER.record),
    screenshot: clampTimerSeconds(timer.screenshot, DEFAULT_SELF_TIMER.screenshot),
  };
  store.write(SELF_TIMER_KEY, JSON.stringify(clamped));
  return clamped;
}

export function timerLabel(seconds: number): string {
  return seconds > 0 ? `${seconds} s` : 'Off';
}

/** The fixed choices, with the current value among them in order when it is not one. */
export function timerChoices(current: number): number[] {
  if (TIMER_CHOICES.includes(current)) return [...TIMER_CHOICES];
  return [...TIMER_CHOICES, current].sort((a, b) => a - b);
}

const FALLBACK_GIF_NAME = 'Vantorix-Recording';

/** The GIF's file name for a quick recording's MP4 name. */
export function gifFileName(mp4Name: string): string {
  const stem = mp4Name
    .replace(/\.mp4$/i, '')
    .replace(/[^A-Za-z0-9._-]+/g, '-')
    .replace(/^[-.]+|[-.]+$/g, '');
  return `${stem === '' ? FALLBACK_GIF_NAME : stem}.gif`;
}
