import type { AudioClip, AudioRole } from './edit_state_types';
import { AUDIO_ROLES } from './edit_state_types';
import { clamp, is_finite_number, is_record, read_choice, read_id, read_text, round_to } from './edit_values';
import { is_media_id } from './object_normalize';
import { sound_effect_of_media, SOUND_EFFECT_PREFIX } from '../audio/sound_effects';

/** The longest audio clip and the longest audio file a clip refers to: four hours. */
export const MAX_AUDIO_MS = 14_400_000;
export const MIN_PLACED_CLIP_MS = 50;
export const MAX_CLIP_NAME_CHARS = 120;
export const MAX_CLIPS_PER_TRACK = 100;
export const MAX_CLIPS_PER_PROJECT = 200;

const CONTROL_CHARACTERS = /\p{Cc}/gu;

/** A sound-effect key of the catalogue, or a media id of the user's media library. */
export function is_audio_media_id(value: unknown): value is string {
  if (typeof value !== 'string') return false;
  return value.startsWith(SOUND_EFFECT_PREFIX) ? sound_effect_of_media(value) !== undefined : is_media_id(value);
}

/** The clip's file length: the catalogue's for a sound effect, else `mediaDurationMs` (or none). */
export function known_clip_length(clip: { readonly mediaId: string; readonly mediaDurationMs?: number }): number | null {
  const effect = sound_effect_of_media(clip.mediaId);
  if (effect !== undefined) return effect.durationMs;
  return clip.mediaDurationMs !== undefined && clip.mediaDurationMs > 0 ? clip.mediaDurationMs : null;
}

export function read_clip_name(value: unknown): string | null {
  return typeof value === 'string' ? read_text(value.replace(CONTROL_CHARACTERS, ' '), MAX_CLIP_NAME_CHARS) : null;
}

/** One clip of an audio track, placed inside a source of `duration` ms (at least 1), or null. */
export function normalize_audio_clip(value: unknown, duration: number): AudioClip | null {
  if (!is_record(value)) return null;
  const id = read_id(value.id);
  if (id === null || !is_audio_media_id(value.mediaId)) return null;
  const mediaId = value.mediaId;
  const source = Math.max(1, duration);
  const startMs = Math.round(clamp(value.startMs, 0, source - 1, 0));
  const endMs = Math.round(clamp(value.endMs, startMs + 1, source, startMs + 1));
  const name = read_clip_name(value.name);
  const role = read_choice<AudioRole>(value.role, AUDIO_ROLES);
  const isEffect = mediaId.startsWith(SOUND_EFFECT_PREFIX);
  const mediaDurationMs =
    !isEffect && is_finite_number(value.mediaDurationMs) && value.mediaDurationMs > 0
      ? Math.min(MAX_AUDIO_MS, Math.round(value.mediaDurationMs))
      : undefined;
  const known = known_clip_length({ mediaId, ...(mediaDurationMs !== undefined ? { mediaDurationMs } : {}) }) ?? MAX_AUDIO_MS;
  const trimStartMs = Math.round(clamp(value.trimStartMs, 0, Math.max(0, known - MIN_PLACED_CLIP_MS), 0));
  const givenEnd = is_finite_number(value.trimEndMs) ? Math.round(Math.min(value.trimEndMs, known)) : known;
  const trimEndMs = givenEnd > trimStartMs ? givenEnd : known;
  const volume = round_to(clamp(value.volume, 0, 2, 1), 3);
  const longestFade = Math.min(10_000, (endMs - startMs) / 2);
  const fadeInMs = Math.round(clamp(value.fadeInMs, 0, longestFade, 0));
  const fadeOutMs = Math.round(clamp(value.fadeOutMs, 0, longestFade, 0));
  return {
    id,
    kind: 'audio',
    startMs,
    endMs,
    mediaId,
    ...(name !== null ? { name } : {}),
    ...(role !== null ? { role } : {}),
    ...(mediaDurationMs !== undefined ? { mediaDurationMs } : {}),
    ...(trimStartMs > 0 ? { trimStartMs } : {}),
    ...(trimEndMs < known ? { trimEndMs } : {}),
    ...(value.loop === true ? { loop: true as const } : {}),
    ...(volume !== 1 ? { volume } : {}),
    ...(fadeInMs > 0 ? { fadeInMs } : {}),
    ...(fadeOutMs > 0 ? { fadeOutMs } : {}),
  };
}
