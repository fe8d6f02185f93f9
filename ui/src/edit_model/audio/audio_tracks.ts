import {
  is_audio_media_id,
  known_clip_length,
  MAX_AUDIO_MS,
  MAX_CLIPS_PER_PROJECT,
  MAX_CLIPS_PER_TRACK,
  MIN_PLACED_CLIP_MS,
  normalize_audio_clip,
  read_clip_name,
} from '../state/audio_clip_normalize';
import { default_layout_tracks, is_default_layout, MAX_TRACK_NAME_CHARS, TRACK_ID } from '../state/default_tracks';
import type { AudioClip, AudioTrack, Ducking, LayoutTrack, WorkingEditState } from '../state/edit_state_types';
import { normalize_audio_mix } from '../state/edit_settings_normalize';
import { read_text, round_to } from '../state/edit_values';
import { MAX_AUDIO_TRACKS } from '../state/timeline_normalize';
import { audioTrackLimitMessage } from '../tracks/track_limits';
import { SOUND_EFFECT_PREFIX } from './sound_effects';

/** A change to the audio tracks that cannot be made; the message says why. */
export class AudioOpError extends Error {
  override readonly name = 'AudioOpError';
}

export const INVALID_AUDIO_MEDIA = "That audio isn't a sound effect or an item in Media.";
const no_track = (id: string) => `No audio track "${id}"`;
const no_clip = (id: string) => `No audio clip "${id}"`;
const clip_exists = (id: string) => `An audio clip with id "${id}" already exists`;
const project_clip_limit = `A project can have up to ${MAX_CLIPS_PER_PROJECT} audio clips. Remove some and try again.`;
const track_clip_limit = `An audio track can hold up to ${MAX_CLIPS_PER_TRACK} clips. Add another audio track.`;

type AudioState = Pick<WorkingEditState, 'timeline'> & Partial<Pick<WorkingEditState, 'audioMix'>>;

function tracks_of(state: AudioState): readonly LayoutTrack[] {
  return state.timeline?.tracks ?? default_layout_tracks();
}

export function audio_tracks(state: AudioState): AudioTrack[] {
  return tracks_of(state).filter((track): track is AudioTrack => track.type === 'audio');
}

/** The state with new audio tracks, in their order after the other tracks. */
function with_audio_tracks<T extends AudioState>(state: T, audio: readonly AudioTrack[]): T {
  const tracks = [...tracks_of(state).filter((track) => track.type !== 'audio'), ...audio];
  const placement = state.timeline?.placement;
  const { timeline: _dropped, ...rest } = state;
  if (is_default_layout(tracks as unknown as Readonly<Record<string, unknown>>[], placement)) return rest as T;
  return { ...rest, timeline: { tracks, ...(placement !== undefined ? { placement } : {}) } } as unknown as T;
}

function find_track(state: AudioState, id: string): AudioTrack {
  const track = audio_tracks(state).find((entry) => entry.id === id);
  if (track === undefined) throw new AudioOpError(no_track(id));
  return track;
}

function position(index: number | undefined, count: number): number {
  if (index === undefined || !Number.isFinite(index)) return count;
  return Math.min(count, Math.max(0, Math.round(index)));
}

/** The first id of the form base, base-2, base-3 … that no track has. */
export function free_track_id(state: AudioState, base: string): string {
  const taken = new Set(tracks_of(state).map((track) => track.id));
  if (!taken.has(base)) return base;
  for (let n = 2; ; n += 1) if (!taken.has(`${base}-${n}`)) return `${base}-${n}`;
}

function free_track_name(state: AudioState): string {
  const names = new Set(audio_tracks(state).map((track) => track.name.toLowerCase()));
  if (!names.has('audio')) return 'Audio';
  for (let n = 2; ; n += 1) if (!names.has(`audio ${n}`)) return `Audio ${n}`;
}

export function add_audio_track<T extends AudioState>(state: T, options: { readonly id?: string; readonly name?: string; readonly index?: number } = {}): T {
  const audio = audio_tracks(state);
  if (audio.length >= MAX_AUDIO_TRACKS) throw new AudioOpError(audioTrackLimitMessage(MAX_AUDIO_TRACKS));
  const base = options.id !== undefined && TRACK_ID.test(options.id) ? options.id : 'audio';
  const track: AudioTrack = {
    type: 'audio',
    id: free_track_id(state, base),
    name: read_text(options.name, MAX_TRACK_NAME_CHARS) ?? free_track_name(state),
    muted: false,
    solo: false,
    volume: 1,
    items: [],
  };
  const next = [...audio];
  next.splice(position(options.index, audio.length), 0, track);
  return with_audio_tracks(state, next);
}

export function update_audio_track<T extends AudioState>(
  state: T,
  id: string,
  changes: { readonly name?: string; readonly muted?: boolean; readonly solo?: boolean; readonly volume?: number },
): T {
  const track = find_track(state, id);
  const volume = changes.volume !== undefined && Number.isFinite(changes.volume) ? round_to(Math.min(2, Math.max(0, changes.volume)), 3) : track.volume;
  const updated: AudioTrack = {
    ...track,
    name: read_text(changes.name, MAX_TRACK_NAME_CHARS) ?? track.name,
    muted: changes.muted ?? track.muted,
    solo: changes.solo ?? track.solo,
    volume,
  };
  return with_audio_tracks(state, audio_tracks(state).map((entry) => (entry.id === id ? updated : entry)));
}

export function remove_audio_track<T extends AudioState>(state: T, id: string): T {
  find_track(state, id);
  return with_audio_tracks(state, audio_tracks(state).filter((entry) => entry.id !== id));
}

export function move_audio_track<T extends AudioState>(state: T, id: string, index: number): T {
  const track = find_track(state, id);
  const rest = audio_tracks(state).filter((entry) => entry.id !== id);
  rest.splice(position(index, rest.length), 0, track);
  return with_audio_tracks(state, rest);
}

/** The audio track with this name (trimmed, any case), else a new one named so. */
export function audio_track_named<T extends AudioState>(state: T, name: string, make_id: (base: string) => string): { state: T; trackId: string } {
  const wanted = name.trim().toLowerCase();
  const found = audio_tracks(state).find((track) => track.name.trim().toLowerCase() === wanted);
  if (found !== undefined) return { state, trackId: found.id };
  // The new id grows from the name: "Voiceover" gives "voiceover".
  const base = wanted.replace(/[^a-z0-9_-]+/g, '-').replace(/^-+|-+$/g, '') || 'audio';
  const id = free_track_id(state, make_id(base));
  return { state: add_audio_track(state, { id, name }), trackId: id };
}

/** A clip's times fitted to the recording and, unless it loops, to its file. */
function placed(clip: Partial<AudioClip> & { readonly mediaId: string }, duration: number): { startMs: number; endMs: number } {
  const source = Math.max(MIN_PLACED_CLIP_MS, duration);
  const startMs = Number.isFinite(clip.startMs) ? (clip.startMs as number) : 0;
  const endMs = Number.isFinite(clip.endMs) ? (clip.endMs as number) : startMs;
  let length = Math.min(MAX_AUDIO_MS, Math.max(MIN_PLACED_CLIP_MS, endMs - startMs));
  const known = known_clip_length(clip);
  if (clip.loop !== true && known !== null) {
    const trimStart = Math.max(0, clip.trimStartMs ?? 0);
    const trimEnd = clip.trimEndMs !== undefined && clip.trimEndMs > trimStart ? Math.min(clip.trimEndMs, known) : known;
    length = Math.min(length, Math.max(MIN_PLACED_CLIP_MS, trimEnd - trimStart));
  }
  const start = Math.round(Math.min(Math.max(0, startMs), source - MIN_PLACED_CLIP_MS));
  return { startMs: start, endMs: Math.max(start + 1, Math.round(Math.min(source, start + length))) };
}

function all_clips(state: AudioState): AudioClip[] {
  return audio_tracks(state).flatMap((track) => track.items);
}

function normalized_clip(clip: Record<string, unknown> & { readonly mediaId: string }, duration: number): AudioClip {
  const result = normalize_audio_clip({ ...clip, ...placed(clip, duration) }, duration);
  if (result === null) throw new AudioOpError(INVALID_AUDIO_MEDIA);
  return result;
}

const by_start = (a: AudioClip, b: AudioClip) => a.startMs - b.startMs;

export function add_audio_clip<T extends AudioState>(state: T, track_id: string, clip: Partial<AudioClip> & { readonly id: string }, duration: number): T {
  const track = find_track(state, track_id);
  if (!is_audio_media_id(clip.mediaId)) throw new AudioOpError(INVALID_AUDIO_MEDIA);
  const clips = all_clips(state);
  if (clips.length >= MAX_CLIPS_PER_PROJECT) throw new AudioOpError(project_clip_limit);
  if (track.items.length >= MAX_CLIPS_PER_TRACK) throw new AudioOpError(track_clip_limit);
  if (clips.some((entry) => entry.id === clip.id)) throw new AudioOpError(clip_exists(clip.id));
  const added = normalized_clip({ ...clip, kind: 'audio', mediaId: clip.mediaId }, duration);
  return with_audio_tracks(
    state,
    audio_tracks(state).map((entry) => (entry.id === track_id ? { ...entry, items: [...entry.items, added].sort(by_start) } : entry)),
  );
}

export type AudioClipChanges = { readonly [K in keyof AudioClip]?: AudioClip[K] | undefined } & { readonly trackId?: string };

export function update_audio_clip<T extends AudioState>(state: T, clip_id: string, changes: AudioClipChanges, duration: number): T {
  const tracks = audio_tracks(state);
  const from = tracks.find((track) => track.items.some((clip) => clip.id === clip_id));
  const clip = from?.items.find((entry) => entry.id === clip_id);
  if (from === undefined || clip === undefined) throw new AudioOpError(no_clip(clip_id));
  const { trackId = from.id, ...members } = changes;
  const target = tracks.find((track) => track.id === trackId);
  if (target === undefined) throw new AudioOpError(no_track(trackId));
  if (target.id !== from.id && target.items.length >= MAX_CLIPS_PER_TRACK) throw new AudioOpError(track_clip_limit);
  if ('mediaId' in members && !is_audio_media_id(members.mediaId)) throw new AudioOpError(INVALID_AUDIO_MEDIA);
  const merged: Record<string, unknown> = { ...clip };
  for (const [key, value] of Object.entries(members)) {
    if (value === undefined) delete merged[key];
    else merged[key] = value;
  }
  // Moving only the start keeps the clip's length.
  if (members.startMs !== undefined && !('endMs' in members)) merged.endMs = members.startMs + (clip.endMs - clip.startMs);
  merged.id = clip.id;
  const updated = normalized_clip(merged as Record<string, unknown> & { mediaId: string }, duration);
  return with_audio_tracks(
    state,
    tracks.map((track) => {
      const items = track.items.filter((entry) => entry.id !== clip_id);
      return { ...track, items: track.id === target.id ? [...items, updated].sort(by_start) : items };
    }),
  );
}

export function remove_audio_clip<T extends AudioState>(state: T, clip_id: string): T {
  const tracks = audio_tracks(state);
  if (!tracks.some((track) => track.items.some((clip) => clip.id === clip_id))) throw new AudioOpError(no_clip(clip_id));
  return with_audio_tracks(state, tracks.map((track) => ({ ...track, items: track.items.filter((clip) => clip.id !== clip_id) })));
}

export interface VoiceoverSegment {
  readonly id?: string;
  readonly mediaId: string;
  readonly startMs: number;
  readonly durationMs: number;
  readonly name?: string;
}

/** Puts voiceover takes on the voiceover track (made when missing); a take already there is replaced. */
export function place_voiceover<T extends AudioState>(
  state: T,
  segments: readonly (VoiceoverSegment | AudioClip)[],
  options: { readonly trackName?: string; readonly makeId: (base: string) => string; readonly durationMs: number },
): { state: T; trackId: string; clipIds: string[] } {
  const named = audio_track_named(state, options.trackName ?? 'Voiceover', options.makeId);
  let next = named.state;
  const clipIds: string[] = [];
  for (const segment of segments) {
    const id = segment.id ?? options.makeId('vo');
    const clip: Partial<AudioClip> & { id: string; mediaId: string } =
      'kind' in segment && segment.kind === 'audio'
        ? { ...segment, id, role: segment.role ?? 'voiceover' }
        : {
            id,
            kind: 'audio',
            mediaId: segment.mediaId,
            role: 'voiceover',
            startMs: Math.round(segment.startMs),
            endMs: Math.round(segment.startMs) + (segment as VoiceoverSegment).durationMs,
            mediaDurationMs: (segment as VoiceoverSegment).durationMs,
            ...(segment.name !== undefined ? { name: read_clip_name(segment.name) ?? '' } : {}),
          };
    const exists = all_clips(next).some((entry) => entry.id === id);
    next = exists
      ? update_audio_clip(next, id, { ...clip, trackId: named.trackId, trimStartMs: undefined, trimEndMs: undefined }, options.durationMs)
      : add_audio_clip(next, named.trackId, clip, options.durationMs);
    clipIds.push(id);
  }
  return { state: next, trackId: named.trackId, clipIds };
}

const DUCKING_DEFAULTS: Ducking = { enabled: false, strength: 0.7, attackMs: 150, releaseMs: 450 };

/** The ducking of music under speech, with its defaults. */
export function ducking_settings(state: AudioState): Ducking {
  return { ...DUCKING_DEFAULTS, ...state.audioMix?.ducking };
}

export function set_ducking<T extends AudioState>(state: T, patch: Partial<Ducking>, duration: number): T {
  const audioMix = normalize_audio_mix({ ...state.audioMix, ducking: { ...ducking_settings(state), ...patch } }, duration);
  const { audioMix: _old, ...rest } = state;
  return (audioMix !== undefined ? { ...rest, audioMix } : rest) as T;
}

/** The media of the user's library that audio clips play, each once; sound effects are built in. */
export function audio_media_ids(state: AudioState): string[] {
  return [...new Set(all_clips(state).map((clip) => clip.mediaId).filter((id) => !id.startsWith(SOUND_EFFECT_PREFIX)))];
}

export function guess_role(media_id: string, name: string | null | undefined): 'sound_effect' | 'voiceover' | 'music' {
  if (media_id.startsWith(SOUND_EFFECT_PREFIX)) return 'sound_effect';
  return typeof name === 'string' && /voice|narrat/i.test(name) ? 'voiceover' : 'music';
}

/** Where in its file a clip plays at `offset` ms into it, or null once it has ended. */
export function clip_source_position(
  clip: Pick<AudioClip, 'mediaId' | 'mediaDurationMs' | 'trimStartMs' | 'trimEndMs' | 'loop'>,
  offset: number,
): number | null {
  const start = Math.max(0, clip.trimStartMs ?? 0);
  const known = known_clip_length(clip);
  let end: number | null = clip.trimEndMs !== undefined && clip.trimEndMs > start ? clip.trimEndMs : known;
  if (end !== null && known !== null) end = Math.min(end, known);
  if (end === null) return start + offset;
  const length = end - start;
  if (length <= 0) return null;
  if (clip.loop === true) return start + (offset % length);
  return offset < length ? start + offset : null;
}
