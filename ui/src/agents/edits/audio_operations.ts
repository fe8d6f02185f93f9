// Audio tracks with music, sound effects and voiceover clips, and the ducking of music under speech.
import { flag_field, id_field, number_field, role_field, text_field } from '../../edit_model/audio/audio_inputs';
import {
  add_audio_clip,
  add_audio_track,
  audio_track_named,
  audio_tracks,
  AudioOpError,
  ducking_settings,
  guess_role,
  move_audio_track,
  remove_audio_clip,
  remove_audio_track,
  set_ducking,
  update_audio_clip,
  update_audio_track,
  type AudioClipChanges,
} from '../../edit_model/audio/audio_tracks';
import { sound_effect_of_media, SOUND_EFFECT_PREFIX } from '../../edit_model/audio/sound_effects';
import { is_audio_media_id, known_clip_length, MAX_AUDIO_MS, MAX_CLIP_NAME_CHARS } from '../../edit_model/state/audio_clip_normalize';
import type { AudioClip, AudioTrack, Ducking, WorkingEditState } from '../../edit_model/state/edit_state_types';
import { MAX_TRACK_NAME_CHARS } from '../../edit_model/state/default_tracks';
import { speech_ranges } from '../../edit_model/transcript/speech_ranges';
import { range_text, type OperationInput } from './edit_arguments';
import { with_state, type EditContext, type EditOperation } from './edit_operation';

const SOURCE_REQUIRED = 'source is required: a media id from media_list (kind audio) or sfx:<id> from audio_list_sound_effects';
const BAD_SOURCE = 'source must be a media id from media_list or sfx:<id> from audio_list_sound_effects';
const UNKNOWN_LENGTH = "Pass endMs or durationMs: this media's length isn't known here.";
const POSITION = { min: 0, max: 100 } as const;
const no_audio_track = (id: string) => `No audio track "${id}". timeline_list_tracks lists them, and timeline_add_audio_track adds one.`;

function read_source(input: OperationInput): string | undefined {
  const value = input.source ?? input.mediaId;
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'string') throw new AudioOpError(BAD_SOURCE);
  const source = value.trim();
  if (source.startsWith(SOUND_EFFECT_PREFIX) && sound_effect_of_media(source) === undefined) {
    throw new AudioOpError(`There is no sound effect "${source.slice(SOUND_EFFECT_PREFIX.length)}". audio_list_sound_effects lists them.`);
  }
  if (!is_audio_media_id(source)) throw new AudioOpError(BAD_SOURCE);
  return source;
}

/** The fields of a clip an agent may set, each only when given. */
function clip_fields(input: OperationInput): AudioClipChanges {
  const fields = {
    trimStartMs: number_field(input, 'trimStartMs', { min: 0, max: MAX_AUDIO_MS }),
    trimEndMs: number_field(input, 'trimEndMs', { min: 0, max: MAX_AUDIO_MS }),
    loop: flag_field(input, 'loop') === true ? (true as const) : undefined,
    volume: number_field(input, 'volume', { min: 0, max: 2 }),
    fadeInMs: number_field(input, 'fadeInMs', { min: 0, max: 10000 }),
    fadeOutMs: number_field(input, 'fadeOutMs', { min: 0, max: 10000 }),
    name: text_field(input, 'name', MAX_CLIP_NAME_CHARS),
  };
  // A loop switched off is left out; other fields only when given.
  const changes: Record<string, unknown> = Object.fromEntries(Object.entries(fields).filter(([, value]) => value !== undefined));
  if (flag_field(input, 'loop') === false) changes.loop = undefined;
  return changes as AudioClipChanges;
}

/** A role to store: "other" is stored as no role. */
function clip_role(input: OperationInput): AudioClipChanges {
  const role = role_field(input);
  return role === undefined ? {} : { role: role === 'other' ? undefined : role };
}

function clip_of(state: WorkingEditState, id: string): { clip: AudioClip; track: AudioTrack } | null {
  for (const track of audio_tracks(state)) {
    const clip = track.items.find((entry) => entry.id === id);
    if (clip !== undefined) return { clip, track };
  }
  return null;
}

function placed_text(state: WorkingEditState, clip_id: string): string {
  const found = clip_of(state, clip_id);
  return found === null ? '' : `${range_text(found.clip)} on "${found.track.name}" (${found.track.id})`;
}

const timeline_add_audio_track: EditOperation = (edit, input) => {
  const wanted = text_field(input, 'trackId', 80);
  const name = text_field(input, 'name', MAX_TRACK_NAME_CHARS);
  const position = number_field(input, 'position', POSITION);
  const before = new Set(audio_tracks(edit.editState).map((track) => track.id));
  const added = add_audio_track(edit.editState, {
    ...(wanted !== undefined ? { id: wanted } : {}),
    ...(name !== undefined ? { name } : {}),
    ...(position !== undefined ? { index: position } : {}),
  });
  const track = audio_tracks(added).find((entry) => !before.has(entry.id)) as AudioTrack;
  return { project: with_state(edit, added), summary: `Added audio track "${track.name}" (${track.id})`, id: track.id };
};

function clip_length(input: OperationInput, source: string, startMs: number, fields: AudioClipChanges, context: EditContext): number {
  const end = number_field(input, 'endMs', { min: startMs + 50, max: context.durationMs });
  if (end !== undefined) return end - startMs;
  const duration = number_field(input, 'durationMs', { min: 50, max: MAX_AUDIO_MS });
  if (duration !== undefined) return duration;
  const known = known_clip_length({ mediaId: source });
  if (known === null) throw new AudioOpError(UNKNOWN_LENGTH);
  const trimEnd = fields.trimEndMs !== undefined && fields.trimEndMs > (fields.trimStartMs ?? 0) ? Math.min(fields.trimEndMs, known) : known;
  return Math.max(50, trimEnd - (fields.trimStartMs ?? 0));
}

function default_track_name(source: string, role: string | undefined): string {
  if (role === 'sound_effect' || (role === undefined && source.startsWith(SOUND_EFFECT_PREFIX))) return 'SFX';
  return role === 'voiceover' ? 'Voiceover' : 'Music';
}

const timeline_add_audio: EditOperation = (edit, input, context) => {
  const source = read_source(input);
  if (source === undefined) throw new AudioOpError(SOURCE_REQUIRED);
  let state = edit.editState;
  const id = id_field(input, 'id') ?? context.makeId('clip');
  if (clip_of(state, id) !== null) throw new AudioOpError(`An audio clip with id "${id}" already exists; use timeline_update_audio`);
  const fields = clip_fields(input);
  const startMs = Math.round(number_field(input, 'startMs', { min: 0, max: context.durationMs }) ?? 0);
  const length = clip_length(input, source, startMs, fields, context);
  const wanted = id_field(input, 'trackId');
  let track: AudioTrack;
  if (wanted !== undefined) {
    const found = audio_tracks(state).find((entry) => entry.id === wanted);
    if (found === undefined) throw new AudioOpError(no_audio_track(wanted));
    track = found;
  } else {
    const named = audio_track_named(state, default_track_name(source, role_field(input)), (base) => context.makeId(base));
    state = named.state;
    track = audio_tracks(state).find((entry) => entry.id === named.trackId) as AudioTrack;
  }
  const role = role_field(input) ?? guess_role(source, track.name);
  const clip = { ...fields, id, kind: 'audio' as const, mediaId: source, startMs, endMs: startMs + length, ...(role !== 'other' ? { role } : {}) };
  const added = add_audio_clip(state, track.id, clip as Partial<AudioClip> & { id: string }, context.durationMs);
  return { project: with_state(edit, added), summary: `Added ${fields.name ?? source} ${placed_text(added, id)}`, id };
};

function update_track(edit: Parameters<EditOperation>[0], input: OperationInput, trackId: string) {
  const state = edit.editState;
  const track = audio_tracks(state).find((entry) => entry.id === trackId);
  if (track === undefined) throw new AudioOpError(`No audio track "${trackId}"`);
  if (flag_field(input, 'delete') === true) {
    return { project: with_state(edit, remove_audio_track(state, trackId)), summary: `Deleted audio track "${track.name}" (${trackId}) and its clips` };
  }
  const name = text_field(input, 'name', MAX_TRACK_NAME_CHARS);
  const muted = flag_field(input, 'muted');
  const solo = flag_field(input, 'solo');
  const volume = number_field(input, 'volume', { min: 0, max: 2 });
  const position = number_field(input, 'position', POSITION);
  let next = update_audio_track(state, trackId, {
    ...(name !== undefined ? { name } : {}),
    ...(muted !== undefined ? { muted } : {}),
    ...(solo !== undefined ? { solo } : {}),
    ...(volume !== undefined ? { volume } : {}),
  });
  if (position !== undefined) next = move_audio_track(next, trackId, position);
  const after = audio_tracks(next).find((entry) => entry.id === trackId) as AudioTrack;
  const summary = `Audio track "${after.name}" at ${Math.round(after.volume * 100)}%${after.muted ? ', muted' : ''}${after.solo ? ', solo' : ''}`;
  return { project: with_state(edit, next), summary, id: trackId };
}

const timeline_update_audio: EditOperation = (edit, input, context) => {
  const id = id_field(input, 'id');
  const trackId = id_field(input, 'trackId');
  if (id === undefined && trackId === undefined) throw new AudioOpError('Pass id (an audio clip) or trackId (an audio track). timeline_list_tracks lists both.');
  if (id === undefined) return update_track(edit, input, trackId as string);
  const state = edit.editState;
  const found = clip_of(state, id);
  if (found === null) throw new AudioOpError(`No audio clip "${id}". timeline_list_tracks lists the clips on each audio track.`);
  if (flag_field(input, 'delete') === true) return { project: with_state(edit, remove_audio_clip(state, id)), summary: `Deleted audio clip ${id}` };
  if (trackId !== undefined && !audio_tracks(state).some((track) => track.id === trackId)) throw new AudioOpError(no_audio_track(trackId));
  const source = read_source(input);
  const startMs = number_field(input, 'startMs', { min: 0, max: context.durationMs });
  const endMs = number_field(input, 'endMs', { min: 0, max: context.durationMs });
  const durationMs = number_field(input, 'durationMs', { min: 50, max: MAX_AUDIO_MS });
  const start = startMs ?? found.clip.startMs;
  const end = endMs ?? (durationMs !== undefined ? start + durationMs : undefined);
  if (end !== undefined && end - start < 50) throw new AudioOpError('endMs must be at least 50 ms after startMs');
  const changes: AudioClipChanges = {
    ...clip_fields(input),
    ...clip_role(input),
    ...(source !== undefined ? { mediaId: source } : {}),
    ...(trackId !== undefined ? { trackId } : {}),
    ...(startMs !== undefined ? { startMs: Math.round(startMs) } : {}),
    ...(end !== undefined ? { endMs: Math.round(end) } : {}),
  };
  const next = update_audio_clip(state, id, changes, context.durationMs);
  return { project: with_state(edit, next), summary: `Updated audio clip ${id} ${placed_text(next, id)}`, id };
};

const timeline_set_ducking: EditOperation = (edit, input, context) => {
  const strength = number_field(input, 'strength', { min: 0, max: 1 });
  const attackMs = number_field(input, 'attackMs', { min: 0, max: 2000 });
  const releaseMs = number_field(input, 'releaseMs', { min: 0, max: 5000 });
  const recordingSpeech = flag_field(input, 'recordingSpeech');
  const normalize = flag_field(input, 'normalize');
  const current = ducking_settings(edit.editState);
  const tuned = strength !== undefined || attackMs !== undefined || releaseMs !== undefined;
  const enabled = flag_field(input, 'enabled') ?? (tuned ? true : current.enabled);
  const words = context.words ?? [];
  const speech = enabled && words.length > 0 ? speech_ranges({ kind: 'words', words }, context.durationMs) : null;
  const patch: Record<string, unknown> = {
    enabled,
    ...(strength !== undefined ? { strength } : {}),
    ...(attackMs !== undefined ? { attackMs: Math.round(attackMs) } : {}),
    ...(releaseMs !== undefined ? { releaseMs: Math.round(releaseMs) } : {}),
    ...(recordingSpeech !== undefined ? { recordingSpeech: recordingSpeech ? undefined : false } : {}),
    ...(speech !== null ? { speech, source: 'transcript' as const } : {}),
  };
  let state = set_ducking(edit.editState, patch as Partial<Ducking>, context.durationMs);
  if (normalize !== undefined) {
    const { normalize: _old, ...mix } = state.audioMix ?? {};
    const audioMix = normalize ? mix : { ...mix, normalize: false as const };
    const { audioMix: _mix, ...rest } = state;
    state = Object.keys(audioMix).length > 0 ? { ...rest, audioMix } : rest;
  }
  const after = ducking_settings(state);
  if (!after.enabled) return { project: with_state(edit, state), summary: 'Ducking off' };
  let additions = '';
  if (speech !== null) additions += `, speech from the transcript (${speech.length} windows)`;
  else if ((after.speech ?? []).length === 0 && after.recordingSpeech !== false) {
    additions += '. No transcript, so only voiceover clips lower the music until speech is detected in the editor (Audio → Ducking)';
  }
  const music = audio_tracks(state).some((track) => track.items.some((clip) => clip.role === 'music'));
  const summary = `Ducking on: music lowers by ${Math.round(after.strength * 100)}% (attack ${after.attackMs} ms, release ${after.releaseMs} ms)${additions}${music ? '' : '. No clip has role music yet'}`;
  return { project: with_state(edit, state), summary };
};

export const AUDIO_OPERATIONS = { timeline_add_audio_track, timeline_add_audio, timeline_update_audio, timeline_set_ducking } as const;
