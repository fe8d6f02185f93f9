import { describe, expect, it } from 'vitest';
import { flag_field, id_field, number_field, role_field, seconds_text, text_field } from './audio_inputs';
import {
  add_audio_clip,
  add_audio_track,
  audio_media_ids,
  audio_track_named,
  audio_tracks,
  AudioOpError,
  clip_source_position,
  ducking_settings,
  guess_role,
  move_audio_track,
  place_voiceover,
  remove_audio_clip,
  remove_audio_track,
  set_ducking,
  update_audio_clip,
  update_audio_track,
} from './audio_tracks';
import { snap_clip, snap_targets } from '../tracks/clip_snapping';
import { normalize_edit_state } from '../state/edit_state_normalize';
import { SOUND_EFFECTS } from './sound_effects';

const D = 10000;
const empty = normalize_edit_state(null, D, false);
const withTrack = add_audio_track(empty, { id: 'music', name: 'Music' });
const ids = (state: typeof empty) => audio_tracks(state).map((track) => track.id);
const clip = (id: string, mediaId: string, startMs: number, endMs: number, extra: object = {}) => ({ id, mediaId, startMs, endMs, ...extra });

describe('audio tracks', () => {
  it('names and ids new tracks apart', () => {
    const two = add_audio_track(add_audio_track(empty));
    expect(audio_tracks(two).map((track) => [track.id, track.name])).toEqual([['audio', 'Audio'], ['audio-2', 'Audio 2']]);
    expect(ids(add_audio_track(add_audio_track(empty, { id: 'music' }), { id: 'music' }))).toEqual(['music', 'music-2']);
    expect(ids(add_audio_track(two, { id: 'bad id', index: 0 }))).toEqual(['audio-3', 'audio', 'audio-2']);
    expect(ids(add_audio_track(empty, { id: 'text' }))).toEqual(['text-2']);
  });

  it('refuses an eleventh track and unknown ones', () => {
    let state = empty;
    for (let i = 0; i < 10; i += 1) state = add_audio_track(state);
    expect(() => add_audio_track(state)).toThrow(new AudioOpError('A project can have up to 10 audio tracks. Remove a track and try again.'));
    expect(() => update_audio_track(empty, 'nope', { muted: true })).toThrow('No audio track "nope"');
    expect(() => remove_audio_track(empty, 'nope')).toThrow('No audio track "nope"');
  });

  it('updates, moves and removes tracks, leaving the default layout when none is left', () => {
    const updated = update_audio_track(withTrack, 'music', { name: '  ', muted: true, volume: 3.14159 });
    expect(audio_tracks(updated)[0]).toMatchObject({ name: 'Music', muted: true, volume: 2 });
    const moved = move_audio_track(add_audio_track(withTrack, { id: 'fx' }), 'fx', -4);
    expect(ids(moved)).toEqual(['fx', 'music']);
    expect(remove_audio_track(withTrack, 'music').timeline).toBeUndefined();
    expect(audio_track_named(withTrack, ' music ', () => 'x')).toEqual({ state: withTrack, trackId: 'music' });
  });
});

describe('audio clips', () => {
  it('places a clip near the end inside the recording', () => {
    const state = add_audio_clip(withTrack, 'music', clip('a', 'song_1', 9980, 12000), D);
    expect(audio_tracks(state)[0]?.items).toEqual([{ id: 'a', kind: 'audio', mediaId: 'song_1', startMs: 9950, endMs: 10000 }]);
  });

  it('cuts a sound effect to its length unless it loops, and limits fades to half the clip', () => {
    const riser = SOUND_EFFECTS.find((effect) => effect.id === 'riser')!;
    const once = add_audio_clip(withTrack, 'music', clip('a', 'sfx:riser', 0, 10000), D);
    expect(audio_tracks(once)[0]?.items[0]).toMatchObject({ startMs: 0, endMs: riser.durationMs });
    const looped = add_audio_clip(withTrack, 'music', clip('a', 'sfx:riser', 0, 10000, { loop: true, fadeInMs: 8000, fadeOutMs: 8000 }), D);
    expect(audio_tracks(looped)[0]?.items[0]).toMatchObject({ endMs: 10000, loop: true, fadeInMs: 5000, fadeOutMs: 5000 });
  });

  it.each([
    ['an unknown track', 'nope', clip('a', 'song_1', 0, 100), 'No audio track "nope"'],
    ['a missing sound effect', 'music', clip('a', 'sfx:kazoo', 0, 100), "That audio isn't a sound effect or an item in Media."],
    ['a media id with spaces', 'music', clip('a', 'my song', 0, 100), "That audio isn't a sound effect or an item in Media."],
  ])('refuses %s', (_name, track, added, message) => {
    expect(() => add_audio_clip(withTrack, track, added, D)).toThrow(new AudioOpError(message));
  });

  it('refuses a repeated id and a full track or project', () => {
    const one = add_audio_clip(withTrack, 'music', clip('a', 'song_1', 0, 100), D);
    expect(() => add_audio_clip(one, 'music', clip('a', 'song_2', 0, 100), D)).toThrow('An audio clip with id "a" already exists');
    let full = withTrack;
    for (let i = 0; i < 100; i += 1) full = add_audio_clip(full, 'music', clip(`c${i}`, 'song_1', i * 10, i * 10 + 100), D);
    expect(() => add_audio_clip(full, 'music', clip('x', 'song_1', 0, 100), D)).toThrow('An audio track can hold up to 100 clips. Add another audio track.');
    full = add_audio_track(full, { id: 'more' });
    for (let i = 0; i < 100; i += 1) full = add_audio_clip(full, 'more', clip(`m${i}`, 'song_1', 0, 100), D);
    full = add_audio_track(full, { id: 'third' });
    expect(() => add_audio_clip(full, 'third', clip('x', 'song_1', 0, 100), D)).toThrow('A project can have up to 200 audio clips. Remove some and try again.');
    expect(() => update_audio_clip(full, 'm1', { trackId: 'music' }, D)).toThrow('An audio track can hold up to 100 clips. Add another audio track.');
  });

  it('moves a clip by its start keeping its length, to another track, and removes members given as undefined', () => {
    let state = add_audio_track(add_audio_clip(withTrack, 'music', clip('a', 'song_1', 1000, 3000, { volume: 0.5 }), D), { id: 'fx' });
    state = update_audio_clip(state, 'a', { startMs: 4000, trackId: 'fx', volume: undefined }, D);
    expect(audio_tracks(state).map((track) => track.items)).toEqual([[], [{ id: 'a', kind: 'audio', mediaId: 'song_1', startMs: 4000, endMs: 6000 }]]);
    expect(() => update_audio_clip(state, 'zz', {}, D)).toThrow('No audio clip "zz"');
    expect(() => update_audio_clip(state, 'a', { trackId: 'gone' }, D)).toThrow('No audio track "gone"');
    expect(() => update_audio_clip(state, 'a', { mediaId: 'sfx:nope' }, D)).toThrow("That audio isn't a sound effect or an item in Media.");
    expect(audio_tracks(remove_audio_clip(state, 'a'))[1]?.items).toEqual([]);
  });

  it('puts voiceover takes on their own track and replaces a take already there', () => {
    let n = 0;
    const makeId = (base: string) => `${base}-${(n += 1)}`;
    const first = place_voiceover(empty, [{ mediaId: 'take_1', startMs: 1000.4, durationMs: 2500, name: 'Intro' }], { makeId, durationMs: D });
    expect(first.trackId).toBe('voiceover-1');
    expect(audio_tracks(first.state)[0]).toMatchObject({ name: 'Voiceover', items: [{ id: 'vo-2', mediaId: 'take_1', role: 'voiceover', startMs: 1000, endMs: 3500, name: 'Intro' }] });
    const again = place_voiceover(first.state, [{ id: 'vo-2', mediaId: 'take_2', startMs: 500, durationMs: 1000 }], { makeId, durationMs: D });
    expect(again.trackId).toBe('voiceover-1');
    expect(audio_tracks(again.state)[0]?.items).toMatchObject([{ id: 'vo-2', mediaId: 'take_2', startMs: 500, endMs: 1500 }]);
  });

  it('snaps a dragged clip to a target within the tolerance and keeps its length', () => {
    expect(snap_clip({ startMs: 1030, endMs: 2030 }, [1000], 50)).toEqual({ startMs: 1000, endMs: 2000 });
    expect(snap_clip({ startMs: 1030, endMs: 2030 }, [2080], 50)).toEqual({ startMs: 1080, endMs: 2080 });
    expect(snap_clip({ startMs: 1030, endMs: 2030 }, [1090], 50)).toEqual({ startMs: 1030, endMs: 2030 });
    expect(snap_clip({ startMs: 1000, endMs: 2000 }, [950, 1050], 50)).toEqual({ startMs: 1050, endMs: 2050 });
    const state = add_audio_clip(add_audio_clip(withTrack, 'music', clip('a', 'song_1', 0, 500), D), 'music', clip('b', 'sfx:pop', 2000, 2100), D);
    expect(snap_targets(state, 700, 'b')).toEqual([700, 0, 500]);
    expect(audio_media_ids(state)).toEqual(['song_1']);
  });

  it('plays the trimmed part of the file, looping or ending', () => {
    const timing = { mediaId: 'song_1', mediaDurationMs: 5000, trimStartMs: 1000, trimEndMs: 3000 };
    expect([clip_source_position(timing, 500), clip_source_position(timing, 2500)]).toEqual([1500, null]);
    expect(clip_source_position({ ...timing, loop: true }, 2500)).toBe(1500);
    expect(clip_source_position({ mediaId: 'song_2' }, 99999)).toBe(99999);
    expect([guess_role('sfx:pop', 'x'), guess_role('take', 'My Voice take'), guess_role('intro', 'Intro NARRATION'), guess_role('song', null)]).toEqual(['sound_effect', 'voiceover', 'voiceover', 'music']);
  });

  it('sets the ducking with its defaults', () => {
    expect(ducking_settings(empty)).toEqual({ enabled: false, strength: 0.7, attackMs: 150, releaseMs: 450 });
    expect(set_ducking(empty, { enabled: true, strength: 9 }, D).audioMix).toEqual({ ducking: { enabled: true, strength: 1, attackMs: 150, releaseMs: 450 } });
  });
});

describe('the agents audio fields', () => {
  it.each([
    [() => number_field({ volume: 'loud' }, 'volume'), 'volume must be a number'],
    [() => number_field({ volume: 3 }, 'volume', { min: 0, max: 2 }), 'volume must be at most 2'],
    [() => number_field({ startMs: -1 }, 'startMs', { min: 0 }), 'startMs must be at least 0'],
    [() => text_field({ name: '  ' }, 'name', 60), 'name must be a non-empty string'],
    [() => id_field({ trackId: 'a b' }, 'trackId'), 'trackId may use letters, numbers, - and _'],
    [() => flag_field({ loop: 'yes' }, 'loop'), 'loop must be true or false'],
    [() => role_field({ role: 'narration' }), 'role must be one of: music, sound_effect, voiceover, other'],
  ])('refuses with its sentence (%#)', (check, message) => {
    expect(check).toThrow(new AudioOpError(message));
  });

  it('passes what is valid or not given', () => {
    expect([number_field({ v: null }, 'v'), text_field({ name: ' Bed ' }, 'name', 2), flag_field({}, 'x'), role_field({ role: 'other' })]).toEqual([undefined, 'Be', undefined, 'other']);
    expect(seconds_text(1234)).toBe('1.23s');
  });
});

describe('audio operations on a stored state', () => {
  it('change nothing of the state they are given, also when they refuse', () => {
    const freeze = <T>(value: T): T => {
      if (typeof value === 'object' && value !== null) {
        Object.values(value).forEach(freeze);
        Object.freeze(value);
      }
      return value;
    };
    const frozen = freeze(add_audio_clip(withTrack, 'music', clip('a', 'song_1', 0, 1000), D));
    const before = JSON.stringify(frozen);
    update_audio_clip(frozen, 'a', { startMs: 500, volume: 2 }, D);
    remove_audio_track(add_audio_track(frozen, { id: 'fx' }), 'music');
    set_ducking(frozen, { enabled: true }, D);
    expect(() => add_audio_clip(frozen, 'music', clip('a', 'song_2', 0, 100), D)).toThrow(AudioOpError);
    expect(JSON.stringify(frozen)).toBe(before);
  });
});
