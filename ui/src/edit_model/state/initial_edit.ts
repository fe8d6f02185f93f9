import type { CameraPlacement, ClickItem, Cut, KeyItem, KeyStyle, WorkingEditState } from './edit_state_types';
import { clamp, cut_code_points, is_finite_number, is_record, read_text } from './edit_values';
import { normalize_edit_state } from './edit_state_normalize';
import { MAX_CLICKS, MAX_KEYS, MAX_KEY_LABEL_CHARS } from './interactions_normalize';
import { smart_focus_zooms } from '../zoom/smart_focus';
import type { ZoomEffect } from '../zoom/zoom_effects';

export type ProjectMode = 'screen' | 'screen_camera';

/** Where the recorder placed the camera bubble: centre and diameter as fractions of the frame. */
export interface RecordedCameraPlacement {
  readonly cx?: number;
  readonly cy?: number;
  readonly d?: number;
  readonly shape?: string;
  readonly mirror?: boolean;
}

export function camera_from_placement(placement: RecordedCameraPlacement | null | undefined): CameraPlacement {
  return {
    x: clamp(placement?.cx, 0, 1, 0.17),
    y: clamp(placement?.cy, 0, 1, 0.81),
    size: clamp(placement?.d, 0.08, 0.8, 0.26),
    shape: placement?.shape === 'square' ? 'square' : 'circle',
    strokeWidth: 3,
    strokeColor: '#ffffff',
    mirror: placement?.mirror === true,
    visible: true,
  };
}

/** A new edit that keeps the whole recording and adds nothing. */
export function default_edit_state(
  mode: ProjectMode,
  placement: RecordedCameraPlacement | null | undefined,
  duration: number,
): WorkingEditState {
  return {
    version: 2,
    trim: { startMs: 0, endMs: duration },
    cuts: [],
    crop: { top: 0, right: 0, bottom: 0, left: 0 },
    screen: { x: 0.5, y: 0.5, scale: 1, cornerRadius: 0 },
    ...(mode === 'screen_camera' ? { camera: camera_from_placement(placement) } : {}),
    textOverlays: [],
    audio: { muted: false, gain: 1, fadeInMs: 0, fadeOutMs: 0 },
    objects: [],
    interactions: { clicksEnabled: true, keysEnabled: true, clicks: [], keys: [] },
  };
}

/** The state with the default camera, for a camera recording whose edit has none; else null. */
export function add_default_camera(
  state: WorkingEditState,
  mode: string,
  has_camera_file: boolean,
): WorkingEditState | null {
  if (mode !== 'screen_camera' || !has_camera_file || state.camera !== undefined) return null;
  return { ...state, camera: camera_from_placement(null) };
}

/** What the first edit of a recording reads of its project. */
export interface RecordedProject {
  readonly mode: string;
  readonly files?: { readonly screen?: string | null; readonly camera?: string | null } | null;
  readonly pausedRanges?: readonly (readonly number[])[];
  readonly clickHighlights?: boolean | null;
}

const CLICK_SHOW_MS = 700;
const KEY_SHOW_MS = 1200;
// Backspace as the key log names it: "Backspace" now, "⌫" in logs kept by earlier builds.
const ERASE_LABELS: ReadonlySet<string> = new Set(['Backspace', '⌫']);
const TYPING_PAUSE_MS = 1500;
const MAX_SHOWN_TYPING = 28;

const KEY_POSITIONS: Readonly<Record<string, readonly [number, number]>> = {
  bottom: [0.5, 0.88],
  bottomLeft: [0.2, 0.88],
  bottomRight: [0.8, 0.88],
  top: [0.5, 0.12],
};

function clicks_from_log(cursor_log: unknown, duration: number): ClickItem[] {
  const clicks: ClickItem[] = [];
  const entries = is_record(cursor_log) && Array.isArray(cursor_log.clicks) ? cursor_log.clicks : [];
  for (const entry of entries) {
    if (clicks.length === MAX_CLICKS) break;
    if (!is_record(entry) || entry.button !== 'left') continue;
    const { x, y, tMs } = entry;
    if (!is_finite_number(x) || !is_finite_number(y) || !is_finite_number(tMs)) continue;
    if (x < 0 || x > 1 || y < 0 || y > 1 || tMs < 0 || tMs + 100 >= duration) continue;
    clicks.push({
      id: `click-${clicks.length + 1}`,
      startMs: tMs,
      endMs: Math.min(duration, tMs + CLICK_SHOW_MS),
      x,
      y,
      color: '#2563eb',
      size: 48,
    });
  }
  return clicks;
}

function cuts_from_pauses(paused: readonly (readonly number[])[] | undefined, duration: number): Cut[] {
  const cuts: Cut[] = [];
  for (const pause of paused ?? []) {
    const [start, end] = pause;
    if (!is_finite_number(start) || !is_finite_number(end)) continue;
    const startMs = clamp(start, 0, duration, 0);
    const endMs = clamp(end, 0, duration, 0);
    if (endMs - startMs >= 100) cuts.push({ id: `pause-${cuts.length + 1}`, startMs, endMs });
  }
  return cuts;
}

interface KeyEvent {
  readonly tMs: number;
  readonly kind: string;
  readonly label: string;
}

function typed_label(text: string): string {
  const points = Array.from(text);
  return (points.length > MAX_SHOWN_TYPING ? `…${points.slice(-27).join('')}` : text).trim();
}

function keys_from_log(key_log: unknown, duration: number): { keys: KeyItem[]; keyStyle?: KeyStyle } {
  const log = is_record(key_log) ? key_log : {};
  const events: KeyEvent[] = (Array.isArray(log.events) ? log.events : [])
    .filter(is_record)
    .filter((event) => typeof event.label === 'string' && event.label !== '' && is_finite_number(event.tMs))
    .map((event) => ({ tMs: event.tMs as number, kind: typeof event.kind === 'string' ? event.kind : '', label: event.label as string }))
    .filter((event) => event.tMs >= 0 && event.tMs + 100 < duration)
    .sort((a, b) => a.tMs - b.tMs)
    .slice(0, MAX_KEYS);
  const style = is_record(log.style) ? log.style : {};
  const [x, y] = KEY_POSITIONS[typeof style.position === 'string' ? style.position : ''] ?? KEY_POSITIONS.bottom!;
  // A secure-input range is a [start, end] pair; only its start matters for breaking a typed run.
  const secureStarts = (Array.isArray(log.secureInput) ? log.secureInput : [])
    .filter((range): range is number[] => Array.isArray(range) && range.length === 2 && is_finite_number(range[0]))
    .map((range) => range[0] as number);
  const gathersText = log.capture === 'all';

  const keys: KeyItem[] = [];
  let running = '';
  let lastTyped: number | null = null;
  events.forEach((event, index) => {
    let label = event.label;
    const erases = event.kind === 'key' && ERASE_LABELS.has(event.label);
    const typed = event.kind === 'text' || (event.kind === 'key' && (event.label === 'Space' || erases));
    if (gathersText && typed) {
      const continues =
        running !== '' &&
        lastTyped !== null &&
        event.tMs - lastTyped <= TYPING_PAUSE_MS &&
        !secureStarts.some((start) => start >= (lastTyped as number) && start <= event.tMs);
      if (!continues) running = '';
      if (event.label === 'Space') running += ' ';
      else if (erases) running = Array.from(running).slice(0, -1).join('');
      else running += event.label;
      lastTyped = event.tMs;
      label = typed_label(running) || event.label;
    }
    const next = events[index + 1];
    keys.push({
      id: `key-${keys.length + 1}`,
      label: read_text(label, MAX_KEY_LABEL_CHARS) ?? cut_code_points(event.label, MAX_KEY_LABEL_CHARS),
      startMs: event.tMs,
      endMs: Math.min(duration, event.tMs + KEY_SHOW_MS, next !== undefined ? next.tMs : Infinity),
      x,
      y,
    });
  });
  const hasStyle = typeof style.theme === 'string' || typeof style.size === 'string';
  const keyStyle = hasStyle
    ? ({ theme: style.theme === 'light' ? 'light' : 'dark', size: style.size === 'small' || style.size === 'large' ? style.size : 'medium' } as KeyStyle)
    : undefined;
  return { keys, ...(keyStyle !== undefined ? { keyStyle } : {}) };
}

/**
 * The first edit of a recording that has none: cuts at its pauses, its left clicks and keystrokes
 * as overlays, and gentle zooms onto the clicks (kept even when click highlights are off).
 */
export function initial_recording_edit(
  project: RecordedProject,
  duration: number,
  cursor_log: unknown,
  key_log: unknown,
  placement?: RecordedCameraPlacement | null,
): { readonly editState: WorkingEditState; readonly zoomEffects: ZoomEffect[] } {
  const has = (file: string | null | undefined) => typeof file === 'string' && file !== '';
  const hasCamera = project.mode === 'screen_camera' && has(project.files?.camera) && has(project.files?.screen);
  const base = default_edit_state(hasCamera ? 'screen_camera' : 'screen', placement, duration);
  const clicks = clicks_from_log(cursor_log, duration);
  const { keys, keyStyle } = keys_from_log(key_log, duration);
  const state = normalize_edit_state(
    {
      ...base,
      cuts: cuts_from_pauses(project.pausedRanges, duration),
      interactions: {
        ...base.interactions,
        clicks: project.clickHighlights === false ? [] : clicks,
        keys,
        ...(keyStyle !== undefined ? { keyStyle } : {}),
      },
    },
    duration,
    hasCamera,
  );
  const normalisedClicks = normalize_edit_state(
    { interactions: { clicks } },
    duration,
    false,
  ).interactions.clicks;
  return { editState: state, zoomEffects: clicks.length > 0 ? smart_focus_zooms(normalisedClicks, 'subtle', duration) : [] };
}
