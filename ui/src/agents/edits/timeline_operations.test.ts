import { describe, expect, it } from 'vitest';
import { list_overlay_tracks, track_of_item } from '../../edit_model/tracks/overlay_tracks';
import { audio_tracks } from '../../edit_model/audio/audio_tracks';
import { LIBRARY_MEDIA, refusal, run, working_edit } from './testing/edit_fixture';

const text = (id: string, startMs: number, endMs: number) => ({ id, startMs, endMs, text: id, x: 0.5, y: 0.5, fontSize: 42, color: '#ffffff', background: '#000000' });
const layer = (state: ReturnType<typeof run>['edit']['editState'], group: 'text' | 'object', id: string) => track_of_item(state, { group, id });

describe('overlay tracks', () => {
  it('puts a text on the topmost free unlocked track, else on a new track on top', () => {
    const free = run([{ type: 'timeline_add_text', id: 't', text: 'Hi', startMs: 0, endMs: 1000 }]);
    expect(layer(free.edit.editState, 'text', 't')).toBe('keys');
    expect(free.results[0]?.summary).toBe('Added text "Hi" 0.00s–1.00s on "Keys" (keys)');
    const locked = working_edit({ timeline: { tracks: [{ type: 'overlay', id: 'keys', name: 'Keys', locked: true }, { type: 'overlay', id: 'text', name: 'Text' }] } });
    expect(layer(run([{ type: 'timeline_add_text', id: 't', text: 'Hi', startMs: 0, endMs: 1000 }], locked).edit.editState, 'text', 't')).toBe('text');
    const busy = working_edit({ textOverlays: [text('a', 0, 5000)], timeline: { tracks: [{ type: 'overlay', id: 'text', name: 'Text' }] } });
    const made = run([{ type: 'timeline_add_text', id: 't', text: 'Hi', startMs: 1000, endMs: 2000 }], busy);
    expect(made.results[0]?.summary).toBe('Added text "Hi" 1.00s–2.00s on "Overlay 1" (overlay)');
  });

  it('puts a text aimed at a taken track on a new track directly above it, and refuses a locked one', () => {
    const edit = working_edit({ textOverlays: [text('a', 0, 5000)] });
    const { edit: after, results } = run([{ type: 'timeline_add_text', id: 't', text: 'Hi', startMs: 1000, endMs: 2000, trackId: 'text' }], edit);
    const tracks = list_overlay_tracks(after.editState).map((track) => track.id);
    expect(tracks.indexOf('overlay')).toBe(tracks.indexOf('text') + 1);
    expect(results[0]?.summary).toBe('Added text "Hi" 1.00s–2.00s on a new track "Overlay 1" (overlay) because the aimed-at track was taken there');
    const locked = run([{ type: 'timeline_update_track', trackId: 'text', locked: true }], edit).edit;
    expect(refusal([{ type: 'timeline_add_text', text: 'Hi', startMs: 0, endMs: 900, trackId: 'text' }], locked)).toBe('"Text" is locked. Unlock the track to change it.');
    expect(refusal([{ type: 'timeline_delete_item', kind: 'text', id: 'a' }], locked)).toBe('"Text" is locked. Unlock the track to change it.');
    expect(refusal([{ type: 'timeline_add_text', text: 'Hi', startMs: 0, endMs: 900, trackId: 'nope' }])).toBe('No overlay track with id "nope"');
  });

  it('deletes the default text track with every unplaced text, which returns on top only while a text lacks a place', () => {
    const edit = working_edit({ textOverlays: [text('a', 0, 1000), text('b', 2000, 3000)] });
    const moved = run([{ type: 'timeline_move_item', kind: 'text', id: 'b', trackId: 'keys' }], edit).edit;
    const { edit: deleted, results } = run([{ type: 'timeline_delete_track', trackId: 'text' }], moved);
    expect(results[0]?.summary).toBe('Deleted track "Text" and its 1 item');
    expect(deleted.editState.textOverlays.map((item) => item.id)).toEqual(['b']);
    expect(list_overlay_tracks(deleted.editState).some((track) => track.id === 'text')).toBe(false);
  });

  it('cleans a wanted track id and makes it free', () => {
    const first = run([{ type: 'timeline_add_track', trackId: 'My track!', name: 'Lower' }]);
    expect(first.results[0]).toMatchObject({ summary: 'Added overlay track "Lower" (Mytrack)', id: 'Mytrack' });
    expect(run([{ type: 'timeline_add_track', trackId: 'My track?' }], first.edit).results[0]?.id).toBe('Mytrack-2');
    const full = Array.from({ length: 16 }, () => ({ type: 'timeline_add_track' }));
    expect(refusal([...full, { type: 'timeline_add_track' }])).toBe('operations[16] (timeline_add_track): A project can have up to 20 overlay tracks. Remove a track and try again.');
  });

  it('moves with a start alone keeping the length, and refuses an end before the start', () => {
    const edit = working_edit({ textOverlays: [text('a', 1000, 3000)] });
    const { edit: moved, results } = run([{ type: 'timeline_move_item', kind: 'text', id: 'a', startMs: 5000 }], edit);
    expect(moved.editState.textOverlays[0]).toMatchObject({ startMs: 5000, endMs: 7000 });
    expect(results[0]?.summary).toBe('Moved text a to 5.00s–7.00s on "Text" (text)');
    expect(refusal([{ type: 'timeline_move_item', kind: 'text', id: 'a', endMs: 500 }], edit)).toBe('endMs must be after startMs');
    expect(refusal([{ type: 'timeline_move_item', kind: 'text', id: 'a' }], edit)).toBe('Pass trackId, startMs or endMs');
    expect(refusal([{ type: 'timeline_move_item', kind: 'text', id: 'zz', startMs: 0 }], edit)).toBe('No text item with id "zz"');
  });

  it('restyles a text with style keys, a custom style losing its preset mark', () => {
    const edit = run([{ type: 'timeline_add_text', id: 't', text: 'Hi', startMs: 0, endMs: 1000, preset: 'title', animationIn: { type: 'slide' } }]).edit;
    expect(edit.editState.textOverlays[0]).toMatchObject({ fontSize: 72, style: { preset: 'title' }, animation: { in: { type: 'slide', direction: 'up', durationMs: 500 } } });
    const custom = run([{ type: 'timeline_update_item', kind: 'text', id: 't', font: 'serif', outlineColor: 'transparent', animationIn: { type: 'none' } }], edit);
    expect(custom.edit.editState.textOverlays[0]?.style).toEqual({ font: 'serif', weight: 800, shadow: true });
    expect(custom.edit.editState.textOverlays[0]?.animation).toBeUndefined();
    expect(refusal([{ type: 'timeline_update_item', kind: 'text', id: 't', animationOut: 'fade' }], edit)).toBe('animationOut must be an object such as {"type":"fade","durationMs":500}');
  });
});

describe('stickers and presets', () => {
  it.each([
    [0.24, 160],
    [undefined, 120],
    [0.03, 36],
  ])('sizes an emoji sticker of size %s at %s', (size, fontSize) => {
    const { edit } = run([{ type: 'timeline_add_sticker', emoji: '🔥', startMs: 0, endMs: 1000, ...(size !== undefined ? { size } : {}) }]);
    expect(edit.editState.textOverlays[0]).toMatchObject({ text: '🔥', fontSize, x: 0.75, y: 0.3, background: 'transparent' });
  });

  it.each([
    [{ emoji: '🔥a' }, 'emoji must be one to eight emoji, such as 🔥 or 👉'],
    [{ emoji: '🔥', sticker: 'new' }, 'Pass sticker (one of the designs) or emoji, not both.'],
    [{}, 'Pass sticker (one of the designs) or emoji, not both.'],
    [{ sticker: 'heart' }, 'sticker must be one of: arrow, arrow-curved, badge-check, badge-star, new, subscribe, click-here'],
  ])('refuses the sticker %j', (fields, message) => {
    expect(refusal([{ type: 'timeline_add_sticker', startMs: 0, endMs: 1000, ...fields }])).toBe(message);
  });

  it('draws a design sticker in the frame shape, on top', () => {
    const { edit, results } = run([{ type: 'timeline_add_sticker', id: 's', sticker: 'subscribe', startMs: 0, endMs: 1000, motion: 'pop' }], working_edit({ outputAspect: '9:16' }));
    expect(edit.editState.objects[0]).toMatchObject({ kind: 'sticker', sticker: 'subscribe', x: 0.72, y: 0.3, width: 0.26, height: 0.0430, fill: '#dc2626', animation: { in: { type: 'pop', durationMs: 350 } } });
    expect(results[0]?.summary).toBe('Added the subscribe sticker 0.00s–1.00s on "Keys" (keys)');
  });

  it.each([
    [{ kind: 'transition', preset: 'default' }, '"default" applies to one cut (pass cutId); use a type or "none" for every cut'],
    [{ kind: 'transition', preset: 'fade' }, 'This project has no cuts yet; transitions play at cut points. Add a cut first (cut_range).'],
    [{ kind: 'format', preset: 'reel' }, 'Format presets make a new version: call timeline_apply_preset on its own (not inside apply_edits).'],
    [{ kind: 'spin' }, 'kind is required (text, motion, transition, format)'],
    [{ kind: 'motion', preset: 'pop', itemId: 'x' }, 'No text or sticker with id "x"'],
  ])('refuses the preset %j', (fields, message) => {
    expect(refusal([{ type: 'timeline_apply_preset', ...fields }])).toBe(message);
  });

  it('sets transitions at every cut or one, and "none" without cuts', () => {
    expect(run([{ type: 'timeline_apply_preset', kind: 'transition', preset: 'none' }]).results[0]?.summary).toBe('Removed transitions at cuts');
    const cuts = working_edit({ cuts: [{ id: 'c1', startMs: 1000, endMs: 2000 }, { id: 'c2', startMs: 5000, endMs: 6000 }] });
    const every = run([{ type: 'timeline_apply_preset', kind: 'transition', preset: 'whip', durationMs: 800 }], cuts).edit;
    expect(every.editState.transitions).toEqual({ type: 'whip', durationMs: 800 });
    const one = run([{ type: 'timeline_apply_preset', kind: 'transition', preset: 'zoom', cutId: 'c2' }], every).edit;
    expect(one.editState.transitions).toEqual({ type: 'whip', durationMs: 800, cuts: [{ cutId: 'c2', type: 'zoom', durationMs: 800 }] });
    expect(run([{ type: 'timeline_apply_preset', kind: 'transition', preset: 'default', cutId: 'c2' }], one).edit.editState.transitions).toEqual({ type: 'whip', durationMs: 800 });
  });

  it('adds text in a look, restyles one, and leaves title cards alone', () => {
    const { edit, results } = run([{ type: 'timeline_apply_preset', kind: 'text', preset: 'big-number', startMs: 0, endMs: 2000, id: 'n' }]);
    expect(edit.editState.textOverlays[0]).toMatchObject({ text: '10×', fontSize: 150, x: 0.5, y: 0.45, style: { weight: 900, outlineWidth: 4 } });
    expect(results[0]?.summary).toBe('Added Big number text "10×" 0.00s–2.00s on "Keys" (keys)');
    const card = working_edit({ textOverlays: [{ ...text('card', 0, 1000), template: { theme: 'classic', layout: 'card' } }] });
    expect(refusal([{ type: 'timeline_apply_preset', kind: 'text', preset: 'quote', itemId: 'card' }], card)).toBe("That text is a title card; it keeps its theme's look.");
  });
});

describe('media overlays', () => {
  const withMedia = { overlayMedia: LIBRARY_MEDIA };

  it.each([
    [{}, "mediaId is required (media_list lists the library's pictures, GIFs and video clips)"],
    [{ mediaId: 'a b' }, 'mediaId must be a media id from media_list'],
    [{ mediaId: 'nope' }, 'No picture, GIF or video clip "nope" in this library\'s Media. media_list lists them, and media_upload_url adds one.'],
    [{ mediaId: 'song1' }, '"Song" is audio. Use timeline_add_audio for audio.'],
    [{ mediaId: 'pic1', loop: true }, 'loop is for GIFs and video overlays; a picture has no time of its own'],
    [{ mediaId: 'gif1', muted: true }, 'muted is for video overlays; GIFs have no sound'],
    [{ mediaId: 'gif1', speed: 8 }, 'speed must be between 0.25 and 4'],
    [{ mediaId: 'gif1', crop: { top: 0.5 } }, 'crop must be an object such as {"top":0.1,"right":0,"bottom":0.1,"left":0} (fractions of the media)'],
    [{ mediaId: 'gif1', shadow: 'soft' }, 'shadow must be true, false or {"blur":24,"offsetY":8,"color":"#00000080"}'],
    [{ mediaId: 'gif1', startMs: 19950 }, 'The item must last at least 0.1 s inside the recording (endMs after startMs)'],
  ])('refuses the media overlay %j', (fields, message) => {
    expect(refusal([{ type: 'timeline_add_media', ...fields }], working_edit(), withMedia)).toBe(message);
  });

  it('refuses media without the shelf, signed out', () => {
    expect(refusal([{ type: 'timeline_add_media', mediaId: 'pic1' }])).toBe(
      'Media items need the media shelf: sign in to Vantorix (Vantorix Desktop: Settings → Vantorix account) so media_list can list it.',
    );
  });

  it('places a video clip in the corner for its own length, and swaps it for a picture dropping its time', () => {
    const { edit, results } = run([{ type: 'timeline_add_media', id: 'v', mediaId: 'clip1', startMs: 1000, loop: true, speed: 1.5, borderWidth: 4 }], working_edit(), withMedia);
    const video = edit.editState.objects[0];
    expect(video).toMatchObject({ kind: 'video', startMs: 1000, endMs: 16000, cornerRadius: 0.08, loop: true, speed: 1.5, mediaDurationMs: 40000, stroke: '#ffffff', strokeWidth: 4 });
    expect((video?.x ?? 0) > 0.5 && (video?.y ?? 0) > 0.5).toBe(true);
    expect(results[0]?.summary).toBe('Added video overlay "Demo clip" 1.00s–16.00s on "Keys" (keys)');
    const swapped = run([{ type: 'timeline_update_media', id: 'v', mediaId: 'pic1', preset: 'full' }], edit, withMedia).edit.editState.objects[0];
    expect(swapped).toMatchObject({ kind: 'image', mediaId: 'pic1', name: 'Logo', x: 0.5, width: 1, height: 1 });
    expect(swapped?.loop).toBeUndefined();
    expect(swapped?.speed).toBeUndefined();
    expect(refusal([{ type: 'upsert_object', id: 'v', x: 0.1 }], edit, withMedia)).toBe('"v" is a picture, GIF or video overlay from Media; change it with timeline_update_media');
  });
});

describe('audio tracks and clips', () => {
  it('places a sound effect on the SFX track it makes, for its catalogue length', () => {
    const { edit, results } = run([{ type: 'timeline_add_audio', id: 'clip', source: 'sfx:riser', startMs: 1000 }]);
    const [track] = audio_tracks(edit.editState);
    expect(track).toMatchObject({ name: 'SFX', items: [{ id: 'clip', mediaId: 'sfx:riser', role: 'sound_effect', startMs: 1000, endMs: 3600 }] });
    expect(results[0]?.summary).toBe(`Added sfx:riser 1.00s–3.60s on "SFX" (${track?.id})`);
  });

  it.each([
    [{}, 'source is required: a media id from media_list (kind audio) or sfx:<id> from audio_list_sound_effects'],
    [{ source: 5 }, 'source must be a media id from media_list or sfx:<id> from audio_list_sound_effects'],
    [{ source: 'sfx:laser' }, 'There is no sound effect "laser". audio_list_sound_effects lists them.'],
    [{ source: 'song1' }, "Pass endMs or durationMs: this media's length isn't known here."],
    [{ source: 'song1', trackId: 'nope', durationMs: 5000 }, 'No audio track "nope". timeline_list_tracks lists them, and timeline_add_audio_track adds one.'],
    [{ source: 'song1', volume: 3, durationMs: 5000 }, 'volume must be at most 2'],
  ])('refuses the audio %j', (fields, message) => {
    expect(refusal([{ type: 'timeline_add_audio', ...fields }])).toBe(message);
  });

  it('names tracks, changes and deletes clips and tracks', () => {
    const added = run([
      { type: 'timeline_add_audio_track' },
      { type: 'timeline_add_audio_track', trackId: 'audio' },
      { type: 'timeline_add_audio', id: 'm', source: 'song1', durationMs: 4000, trackId: 'audio' },
    ]);
    expect(added.results.map((result) => result.summary).slice(0, 2)).toEqual(['Added audio track "Audio" (audio)', 'Added audio track "Audio 2" (audio-2)']);
    const updated = run([{ type: 'timeline_update_audio', id: 'm', startMs: 6000 }, { type: 'timeline_update_audio', trackId: 'audio', volume: 0.5, muted: true }], added.edit);
    expect(updated.results.map((result) => result.summary)).toEqual(['Updated audio clip m 6.00s–10.00s on "Audio" (audio)', 'Audio track "Audio" at 50%, muted']);
    expect(refusal([{ type: 'timeline_update_audio', id: 'm', endMs: 6020 }], updated.edit)).toBe('endMs must be at least 50 ms after startMs');
    expect(refusal([{ type: 'timeline_update_audio' }], updated.edit)).toBe('Pass id (an audio clip) or trackId (an audio track). timeline_list_tracks lists both.');
    const deleted = run([{ type: 'timeline_update_audio', trackId: 'audio', delete: true }], updated.edit);
    expect(deleted.results[0]?.summary).toBe('Deleted audio track "Audio" (audio) and its clips');
    const eleven = Array.from({ length: 11 }, () => ({ type: 'timeline_add_audio_track' }));
    expect(refusal(eleven)).toBe('operations[10] (timeline_add_audio_track): A project can have up to 10 audio tracks. Remove a track and try again.');
  });

  it('switches ducking on with a strength alone, with speech from the transcript', () => {
    const { edit, results } = run([{ type: 'timeline_set_ducking', strength: 0.5 }]);
    expect(edit.editState.audioMix?.ducking).toMatchObject({ enabled: true, strength: 0.5, source: 'transcript' });
    expect(results[0]?.summary).toBe('Ducking on: music lowers by 50% (attack 150 ms, release 450 ms), speech from the transcript (1 windows). No clip has role music yet');
    const silent = run([{ type: 'timeline_set_ducking', enabled: true, normalize: false }], working_edit(), { words: null });
    expect(silent.results[0]?.summary).toMatch(/\. No transcript, so only voiceover clips lower the music until speech is detected in the editor \(Audio → Ducking\)\. No clip has role music yet$/);
    expect(silent.edit.editState.audioMix?.normalize).toBe(false);
    expect(run([{ type: 'timeline_set_ducking', enabled: false }], edit).results[0]?.summary).toBe('Ducking off');
  });
});
