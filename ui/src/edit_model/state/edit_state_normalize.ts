import type { OutputAspect, TimeRange, WorkingEditState } from './edit_state_types';
import { OUTPUT_ASPECTS } from './edit_state_types';
import {
  normalize_audio_mix,
  normalize_camera,
  normalize_camera_silence,
  normalize_frame_style,
  normalize_look,
  normalize_title_themes,
  normalize_transitions,
} from './edit_settings_normalize';
import { clamp, is_finite_number, is_record, read_choice, type JsonRecord } from './edit_values';
import { normalize_interactions } from './interactions_normalize';
import { normalize_objects } from './object_normalize';
import { normalize_text_overlays } from './text_overlay_normalize';
import { normalize_cuts, normalize_layout_segments, MIN_ITEM_MS } from './timed_normalize';
import { normalize_timeline } from './timeline_normalize';
import { to_working_form } from '../tracks/track_form';

/** A source duration as the normaliser reads it: negative, missing or not finite counts as 0. */
export function source_duration(value: unknown): number {
  return is_finite_number(value) && value > 0 ? value : 0;
}

export function normalize_trim(value: unknown, duration: number): TimeRange {
  if (duration <= 0) return { startMs: 0, endMs: 0 };
  const input = is_record(value) ? value : {};
  const startMs = Math.max(0, clamp(input.startMs, 0, duration - MIN_ITEM_MS, 0));
  const end = is_finite_number(input.endMs) ? input.endMs : duration;
  const endMs = end <= startMs ? duration : Math.min(duration, Math.max(end, startMs + MIN_ITEM_MS));
  return { startMs, endMs };
}

/** The length of the edit: the trim less the parts of cuts inside it. */
function edited_length(trim: TimeRange, cuts: readonly TimeRange[]): number {
  let length = trim.endMs - trim.startMs;
  for (const cut of cuts) length -= Math.max(0, Math.min(cut.endMs, trim.endMs) - Math.max(cut.startMs, trim.startMs));
  return Math.max(0, length);
}

/**
 * The working form of any stored or received edit state: every member present and valid, every
 * list bounded, sorted and free of duplicates. Never throws; normalising its result again changes
 * nothing. A stored (track-form) state is converted first.
 */
export function normalize_edit_state(state: unknown, duration_ms: unknown, has_camera_layer: boolean): WorkingEditState {
  const raw: JsonRecord = is_record(state) ? (state.version === 3 ? to_working_form(state) : state) : {};
  const duration = source_duration(duration_ms);
  const trim = normalize_trim(raw.trim, duration);
  const cuts = duration > 0 ? normalize_cuts(raw.cuts, duration) : [];
  const crop = is_record(raw.crop) ? raw.crop : {};
  const screen = is_record(raw.screen) ? raw.screen : {};
  const audio = is_record(raw.audio) ? raw.audio : {};
  const longestFade = Math.min(10_000, edited_length(trim, cuts));
  const textOverlays = duration > 0 ? normalize_text_overlays(raw.textOverlays, duration) : [];
  const objects = duration > 0 ? normalize_objects(raw.objects, duration) : [];
  const interactions = normalize_interactions(raw.interactions, duration);

  const camera = has_camera_layer ? normalize_camera(raw.camera) : undefined;
  const layoutSegments = has_camera_layer && duration > 0 ? normalize_layout_segments(raw.layoutSegments, duration) : [];
  const cameraSilence = has_camera_layer ? normalize_camera_silence(raw.cameraSilence, duration) : undefined;
  const outputAspect = read_choice<OutputAspect>(raw.outputAspect, OUTPUT_ASPECTS);
  const outputFit = read_choice(raw.outputFit, ['fill', 'fit'] as const);
  const frameStyle = normalize_frame_style(raw.frameStyle);
  const titleThemes = normalize_title_themes(raw.titleThemes);
  const transitions = normalize_transitions(raw.transitions, cuts);
  const look = normalize_look(raw.look);
  const audioMix = normalize_audio_mix(raw.audioMix, duration);
  const timeline = normalize_timeline(raw.timeline, duration, {
    text: new Set(textOverlays.map((item) => item.id)),
    object: new Set(objects.map((item) => item.id)),
    click: new Set(interactions.clicks.map((item) => item.id)),
    key: new Set(interactions.keys.map((item) => item.id)),
  });

  return {
    version: 2,
    trim,
    cuts,
    crop: {
      top: clamp(crop.top, 0, 0.49, 0),
      right: clamp(crop.right, 0, 0.49, 0),
      bottom: clamp(crop.bottom, 0, 0.49, 0),
      left: clamp(crop.left, 0, 0.49, 0),
    },
    screen: {
      x: clamp(screen.x, 0, 1, 0.5),
      y: clamp(screen.y, 0, 1, 0.5),
      scale: clamp(screen.scale, 0.25, 4, 1),
      cornerRadius: clamp(screen.cornerRadius, 0, 100, 0),
    },
    ...(camera !== undefined ? { camera } : {}),
    textOverlays,
    audio: {
      muted: audio.muted === true,
      gain: clamp(audio.gain, 0, 1, 1),
      fadeInMs: clamp(audio.fadeInMs, 0, longestFade, 0),
      fadeOutMs: clamp(audio.fadeOutMs, 0, longestFade, 0),
    },
    objects,
    interactions,
    ...(layoutSegments.length > 0 ? { layoutSegments } : {}),
    ...(outputAspect !== null ? { outputAspect } : {}),
    ...(outputFit !== null ? { outputFit } : {}),
    ...(cameraSilence !== undefined ? { cameraSilence } : {}),
    ...(frameStyle !== undefined ? { frameStyle } : {}),
    ...(titleThemes !== undefined ? { titleThemes } : {}),
    ...(transitions !== undefined ? { transitions } : {}),
    ...(look !== undefined ? { look } : {}),
    ...(audioMix !== undefined ? { audioMix } : {}),
    ...(timeline !== undefined ? { timeline } : {}),
  };
}
