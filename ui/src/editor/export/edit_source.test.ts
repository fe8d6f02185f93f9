import { describe, expect, it } from 'vitest';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { default_edit_state } from '../../edit_model/state/initial_edit';
import type { OverlayObject } from '../../edit_model/state/edit_state_types';
import { add_audio_clip, audio_track_named } from '../../edit_model/audio/audio_tracks';
import { edit_render_input, type EditSource } from './edit_source';

const picture = (id: string, mediaId: string): OverlayObject => ({ id, kind: 'image', mediaId, startMs: 0, endMs: 2000, x: 0.5, y: 0.5, width: 0.3, height: 0.3, rotation: 0, opacity: 1, zIndex: 0, fill: 'transparent', stroke: 'transparent', strokeWidth: 0 });
const editState = { ...default_edit_state('screen', null, 5000), objects: [picture('image-1', 'pic_1')] };
const source: EditSource = { project: project_fixture(), editState, zoomEffects: [], durationMs: 5000, hasCameraLayer: false, cursorSamples: [], captions: null };
const files = new Map([['pic_1', { original: 'https://files/pic_1.png' }]]);

describe('what an export renders', () => {
  it.each([
    ['without the library', editState, undefined, undefined],
    ['before the library answered', editState, new Map(), undefined],
    ['with the media files', editState, files, files],
    ['with media the library did not answer (another version)', { ...editState, objects: [...editState.objects, picture('image-2', 'pic_2')] }, files, undefined],
  ])('hands the media overlays their files %s', (_case, state, mediaFiles, expected) => {
    expect(edit_render_input({ ...source, editState: state, mediaFiles }, (path) => `asset://${path}`).graphicUrls).toBe(expected);
  });

  // A music bed from the library and a built-in effect, on tracks of their own.
  const withClips = (() => {
    const music = audio_track_named(editState, 'Music', (base) => base);
    const effects = audio_track_named(add_audio_clip(music.state, music.trackId, { id: 'bed', mediaId: 'song_1', name: 'Bed', role: 'music', startMs: 0, endMs: 4000 }, 5000), 'SFX', (base) => base);
    return add_audio_clip(effects.state, effects.trackId, { id: 'pop', mediaId: 'sfx:pop', name: 'Pop', role: 'sound_effect', startMs: 1000, endMs: 1200 }, 5000);
  })();
  it.each([
    ['before the library answered', undefined, [['sfx:pop', '/sfx/pop.m4a']]],
    ['once it answered', new Map([['song_1', 'https://files/song_1.m4a'], ['other', 'https://files/other.m4a']]), [['sfx:pop', '/sfx/pop.m4a'], ['song_1', 'https://files/song_1.m4a']]],
  ])('hands the audio clips their sounds %s', (_case, audioFiles, expected) => {
    const addresses = edit_render_input({ ...source, editState: withClips, audioFiles }, (path) => `asset://${path}`).audioUrls!;
    expect([...addresses].sort(([a], [b]) => a.localeCompare(b))).toEqual(expected);
  });
});
