import type {
  AudioMix,
  CameraPlacement,
  CameraShape,
  CameraSilence,
  Cut,
  CutTransition,
  Ducking,
  FrameBackground,
  FrameStyle,
  Look,
  TitleLook,
  TitleThemeChoice,
  TitleThemes,
  Transitions,
  TransitionType,
} from './edit_state_types';
import { CAMERA_SHAPES, STICKER_IDS, TITLE_LOOKS, TITLE_THEME_IDS, TRANSITION_TYPES } from './edit_state_types';
import { is_emoji_sticker } from '../overlays/emoji_sticker';
import {
  clamp,
  first_entries,
  is_colour,
  is_finite_number,
  is_record,
  read_choice,
  read_colour,
  round_to,
} from './edit_values';
import { normalize_ranges } from './timed_normalize';

export const MAX_SILENT_RANGES = 500;
export const MAX_SPEECH_RANGES = 2000;
const MAX_CUT_TRANSITIONS = 100;
const MAX_STICKER_SET = 24;
const STICKER_SET_READ_LIMIT = 48;
const ASSET_ID = /^[A-Za-z0-9_-]{1,80}$/;
const CUT_ID = /^[A-Za-z0-9_-]{1,80}$/;

export function normalize_camera(value: unknown): CameraPlacement | undefined {
  if (!is_record(value)) return undefined;
  return {
    x: clamp(value.x, 0, 1, 0.17),
    y: clamp(value.y, 0, 1, 0.81),
    size: clamp(value.size, 0.08, 0.8, 0.26),
    shape: read_choice<CameraShape>(value.shape, CAMERA_SHAPES) ?? 'circle',
    strokeWidth: clamp(value.strokeWidth, 0, 12, 3),
    strokeColor: read_colour(value.strokeColor, '#ffffff'),
    mirror: value.mirror === true,
    visible: value.visible !== false,
  };
}

export const CAMERA_SILENCE_DEFAULTS = { thresholdDb: -45, minSilenceMs: 1500, paddingMs: 300 } as const;

export function normalize_camera_silence(value: unknown, duration: number): CameraSilence | undefined {
  if (!is_record(value)) return undefined;
  const setting = (key: keyof typeof CAMERA_SILENCE_DEFAULTS, min: number, max: number) => {
    if (!is_finite_number(value[key])) return {};
    const read = Math.round(clamp(value[key], min, max, CAMERA_SILENCE_DEFAULTS[key]));
    return read === CAMERA_SILENCE_DEFAULTS[key] ? {} : { [key]: read };
  };
  const settings = {
    ...(value.source === 'transcript' ? { source: 'transcript' as const } : {}),
    ...setting('thresholdDb', -70, -15),
    ...setting('minSilenceMs', 300, 10000),
    ...setting('paddingMs', 0, 2000),
  };
  const enabled = value.enabled === true;
  if (!enabled && Object.keys(settings).length === 0) return undefined;
  return { enabled, ...settings, ranges: normalize_ranges(value.ranges, duration, MAX_SILENT_RANGES) };
}

function normalize_background(value: unknown): FrameBackground | null {
  if (!is_record(value)) return null;
  switch (value.kind) {
    case 'color':
      return is_colour(value.color) ? { kind: 'color', color: read_colour(value.color, '') } : null;
    case 'gradient': {
      const colors = first_entries(value.colors, 100).filter(is_colour).slice(0, 4);
      if (colors.length < 2) return null;
      const angle = round_to((((clamp(value.angle, -1e9, 1e9, 135) % 360) + 360) % 360), 2) % 360;
      return { kind: 'gradient', colors: colors.map((colour) => read_colour(colour, '')), angle };
    }
    case 'image':
      return typeof value.assetId === 'string' && ASSET_ID.test(value.assetId)
        ? { kind: 'image', assetId: value.assetId, color: read_colour(value.color, '#0b0b0f') }
        : null;
    default:
      return null;
  }
}

export function normalize_frame_style(value: unknown): FrameStyle | undefined {
  if (!is_record(value)) return undefined;
  const background = normalize_background(value.background);
  if (background === null) return undefined;
  return {
    background,
    padding: clamp(value.padding, 0, 0.25, 0.08),
    radius: clamp(value.radius, 0, 80, 18),
    shadow: clamp(value.shadow, 0, 1, 0.6),
  };
}

const THEME_CHOICES: readonly TitleThemeChoice[] = [...TITLE_THEME_IDS, 'auto'];

export function normalize_title_themes(value: unknown): TitleThemes | undefined {
  if (!is_record(value)) return undefined;
  const title = read_choice(value.title, THEME_CHOICES);
  const thumbnail = read_choice(value.thumbnail, THEME_CHOICES);
  if (title === null && thumbnail === null) return undefined;
  const linked = value.linked !== false;
  if (linked) {
    const theme = title ?? thumbnail ?? 'classic';
    return { title: theme, thumbnail: theme, linked };
  }
  return { title: title ?? 'classic', thumbnail: thumbnail ?? 'classic', linked };
}

export function normalize_transitions(value: unknown, cuts: readonly Cut[]): Transitions | undefined {
  if (!is_record(value)) return undefined;
  const type = read_choice<TransitionType>(value.type, TRANSITION_TYPES);
  if (type === null) return undefined;
  const durationMs = Math.round(clamp(value.durationMs, 100, 1500, 400));
  const cutIds = new Set(cuts.map((cut) => cut.id));
  const seen = new Set<string>();
  const overrides: CutTransition[] = [];
  for (const entry of first_entries(value.cuts, 1000)) {
    if (overrides.length === MAX_CUT_TRANSITIONS) break;
    if (!is_record(entry) || typeof entry.cutId !== 'string' || !CUT_ID.test(entry.cutId)) continue;
    if (!cutIds.has(entry.cutId) || seen.has(entry.cutId)) continue;
    const cutType = read_choice(entry.type, [...TRANSITION_TYPES, 'none'] as const);
    if (cutType === null) continue;
    seen.add(entry.cutId);
    overrides.push(
      cutType === 'none'
        ? { cutId: entry.cutId, type: cutType }
        : { cutId: entry.cutId, type: cutType, durationMs: Math.round(clamp(entry.durationMs, 100, 1500, durationMs)) },
    );
  }
  return { type, durationMs, ...(overrides.length > 0 ? { cuts: overrides } : {}) };
}

/** A sticker set: sticker designs and emoji texts, the first 24 distinct valid ones of the first 48. */
export function read_sticker_set(value: unknown): string[] {
  const stickerSet: string[] = [];
  for (const entry of first_entries(value, STICKER_SET_READ_LIMIT)) {
    if (stickerSet.length === MAX_STICKER_SET) break;
    const sticker = read_choice(entry, STICKER_IDS) ?? (is_emoji_sticker(entry) ? entry.trim() : null);
    if (sticker !== null && !stickerSet.includes(sticker)) stickerSet.push(sticker);
  }
  return stickerSet;
}

export function normalize_look(value: unknown): Look | undefined {
  if (!is_record(value)) return undefined;
  const titleLook = read_choice<TitleLook>(value.titleLook, TITLE_LOOKS);
  const stickerSet = read_sticker_set(value.stickerSet);
  if (titleLook === null && stickerSet.length === 0) return undefined;
  return { ...(titleLook !== null ? { titleLook } : {}), ...(stickerSet.length > 0 ? { stickerSet } : {}) };
}

function normalize_ducking(value: unknown, duration: number): Ducking | undefined {
  if (!is_record(value)) return undefined;
  const speech = normalize_ranges(value.speech, duration, MAX_SPEECH_RANGES);
  const source = read_choice(value.source, ['transcript', 'energy'] as const);
  return {
    enabled: value.enabled === true,
    strength: clamp(value.strength, 0, 1, 0.7),
    attackMs: Math.round(clamp(value.attackMs, 0, 2000, 150)),
    releaseMs: Math.round(clamp(value.releaseMs, 0, 5000, 450)),
    ...(value.recordingSpeech === false ? { recordingSpeech: false as const } : {}),
    ...(source !== null ? { source } : {}),
    ...(speech.length > 0 ? { speech } : {}),
  };
}

export function normalize_audio_mix(value: unknown, duration: number): AudioMix | undefined {
  if (!is_record(value)) return undefined;
  const ducking = normalize_ducking(value.ducking, duration);
  if (ducking === undefined && value.normalize !== false) return undefined;
  return { ...(ducking !== undefined ? { ducking } : {}), ...(value.normalize === false ? { normalize: false as const } : {}) };
}
