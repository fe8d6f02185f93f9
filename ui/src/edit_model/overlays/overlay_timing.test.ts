import { describe, expect, it } from 'vitest';
import { cut_transition, transition_effect } from './cut_transitions';
import { is_emoji_sticker } from './emoji_sticker';
import { master_gain } from '../audio/master_gain';
import { graphic_addresses, media_address_map, media_addresses, media_key, referenced_media_ids } from './media_keys';
import { default_media_length, default_media_name, place_media } from './media_placement';
import { media_time, media_window } from './media_timing';
import { is_animating, needs_redraw, text_animation_state } from './overlay_animation';
import { sticker_height } from './stickers';
import { normalize_edit_state } from '../state/edit_state_normalize';
import { to_track_form } from '../tracks/track_form';

const item = (animation: object, startMs = 0, endMs = 600, text = 'hello') => ({ startMs, endMs, text, animation });

describe('text_animation_state', () => {
  it('shares a short item between its fades', () => {
    const faded = item({ in: { type: 'fade', durationMs: 500 }, out: { type: 'fade', durationMs: 500 } });
    expect(text_animation_state(faded, 150).opacity).toBeCloseTo(1 - 0.5 ** 3, 9);
    expect(text_animation_state(faded, 300).opacity).toBe(1);
    expect(text_animation_state(faded, 450).opacity).toBeCloseTo(1 - 0.5 ** 3, 9);
    expect(is_animating(faded, 300)).toBe(false);
    expect(is_animating(faded, 299)).toBe(true);
  });

  it.each([
    ['typewriter entering', { in: { type: 'typewriter', durationMs: 1000 } }, 500, { chars: 2 }],
    ['typewriter leaving rounds up', { out: { type: 'typewriter', durationMs: 1000 } }, 1500, { chars: 3 }],
    ['an entering up slide starts below', { in: { type: 'slide', direction: 'up', durationMs: 1000 } }, 0, { dy: 0.08, opacity: 0 }],
    ['a leaving left slide ends to the left', { out: { type: 'slide', direction: 'left', durationMs: 1000 } }, 1999, { dx: -0.08 }],
    ['pop overshoots on the way in', { in: { type: 'pop', durationMs: 1000 } }, 700, { opacity: 1 }],
  ] as const)('%s', (_name, animation, t, expected) => {
    const state = text_animation_state(item(animation, 0, 2000), t);
    for (const [key, value] of Object.entries(expected)) expect(state[key as keyof typeof state] as number).toBeCloseTo(value, 2);
  });

  it('is neutral without animation or outside the item', () => {
    const neutral = { opacity: 1, dx: 0, dy: 0, scale: 1, chars: null };
    expect(text_animation_state({ startMs: 0, endMs: 1000 }, 10)).toEqual(neutral);
    expect(text_animation_state(item({ in: { type: 'fade', durationMs: 300 } }), 700)).toEqual(neutral);
    expect(text_animation_state(item({ in: { type: 'pop', durationMs: 1000 } }, 0, 2000), 700).scale).toBeGreaterThan(1);
  });
});

describe('media overlay timing', () => {
  const gif = { startMs: 0, endMs: 10000, mediaDurationMs: 3000, loop: true as const, speed: 2 };

  it('loops a GIF over its file and freezes a video on its last frame', () => {
    expect(media_time(gif, 4000)).toBe(2000);
    const clip = { startMs: 1000, endMs: 9000, trimStartMs: 500, trimEndMs: 2500 };
    expect(media_time(clip, 2000, 4000)).toBe(1500);
    expect(media_time(clip, 8000, 4000)).toBe(2499);
    expect(media_time(clip, 9000, 4000)).toBeNull();
    expect(media_time({ startMs: 0, endMs: 5000 }, 4000)).toBe(4000);
    expect(needs_redraw({ ...gif, kind: 'gif' }, 100)).toBe(true);
    expect(needs_redraw({ startMs: 0, endMs: 1000, kind: 'image' }, 100)).toBe(false);
  });

  it('keeps the playable window at least 1 ms and inside the file', () => {
    expect(media_window({ startMs: 0, endMs: 1, trimStartMs: 5000, trimEndMs: 9000 }, 3000)).toEqual({ startMs: 2999, endMs: 5001 });
    expect(media_window({ startMs: 0, endMs: 1 })).toEqual({ startMs: 0, endMs: Infinity });
  });

  it.each([
    ['pip-bottom-right', 16 / 9, 16 / 9, null, { x: 0.87, y: 0.87, width: 0.18, height: 0.18 }],
    ['pip-top-left', 9 / 16, 16 / 9, null, { x: 0.0907, y: 0.2, width: 0.1013, height: 0.32 }],
    ['full', 4 / 3, 16 / 9, null, { x: 0.5, y: 0.5, width: 1, height: 1, crop: { top: 0.125, right: 0, bottom: 0.125, left: 0 } }],
    ['full', 16 / 9, 16 / 9, null, { x: 0.5, y: 0.5, width: 1, height: 1 }],
    ['center', 1, 9 / 16, { x: 1.5, y: -1 }, { x: 0.98, y: 0.02, width: 0.4, height: 0.225 }],
  ] as const)('place_media(%s, %d, %d)', (preset, media, frame, point, expected) => {
    expect(place_media(preset, media, frame, point)).toEqual(expected);
  });

  it('gives new media a default length and name', () => {
    expect([default_media_length('image', 9000), default_media_length('gif', 200), default_media_length('video', 99999), default_media_length('video', 0)]).toEqual([4000, 1000, 15000, 4000]);
    expect([default_media_name({ kind: 'gif' }), default_media_name({ kind: 'image', name: 'x'.repeat(70) })]).toEqual(['GIF', 'x'.repeat(60)]);
  });

  it('addresses media by key and rendition and finds the media an edit uses', () => {
    const map = { [media_key('m1')]: '/a', [media_key('m1', 'mp4')]: '/b', [media_key('m2', 'proxy')]: '/c', 'media:bad id': '/x', 'media:m3#webm': '/y', logo: '/logo' };
    const byId = media_addresses(map);
    expect(Object.fromEntries(byId)).toEqual({ m1: { original: '/a', mp4: '/b' }, m2: { proxy: '/c' } });
    expect(Object.fromEntries(graphic_addresses(map))).toEqual({ logo: '/logo' });
    expect(media_address_map(byId)).toEqual({ 'media:m1': '/a', 'media:m1#mp4': '/b', 'media:m2#proxy': '/c' });
    const state = normalize_edit_state(
      {
        objects: [
          { id: 'a', kind: 'gif', mediaId: 'm1', startMs: 0, endMs: 1000 },
          { id: 'b', kind: 'video', mediaId: 'm2', startMs: 0, endMs: 1000 },
          { id: 'c', kind: 'image', mediaId: 'm1', startMs: 0, endMs: 1000 },
        ],
        timeline: { tracks: [{ type: 'overlay', id: 'objects', name: 'Objects', hidden: true }, { type: 'overlay', id: 'top', name: 'Top' }], placement: { 'object:b': 'top' } },
      },
      5000,
      false,
    );
    expect(referenced_media_ids(state)).toEqual(['m1', 'm2']);
    expect(referenced_media_ids(state, true)).toEqual(['m2']);
    expect(referenced_media_ids(to_track_form(state), true)).toEqual(['m2']);
  });
});

describe('cut transitions and the master fades', () => {
  const cuts = [{ id: 'c1', startMs: 5000, endMs: 6000 }];

  it('darkens a fade half-way 100 ms before the cut and fully at it', () => {
    const fade = { type: 'fade' as const, durationMs: 400 };
    expect(cut_transition(fade, cuts, null, 4900)).toEqual({ type: 'fade', cutId: 'c1', amount: 0.5, side: 'out' });
    expect(transition_effect(cut_transition(fade, cuts, null, 5000))).toEqual({ black: 1, scale: 1, shift: 0, smear: 0 });
    expect(cut_transition(fade, cuts, null, 6100)?.side).toBe('in');
    expect(cut_transition(fade, cuts, null, 4700)).toBeNull();
    expect(cut_transition(fade, cuts, { startMs: 5000, endMs: 10000 }, 4900)).toBeNull();
    expect(cut_transition({ ...fade, cuts: [{ cutId: 'c1', type: 'none' }] }, cuts, null, 5000)).toBeNull();
  });

  it('zooms and whips by the squared amount', () => {
    const whip = cut_transition({ type: 'whip', durationMs: 400 }, cuts, null, 5000);
    expect(transition_effect(whip)).toEqual({ black: 0, scale: 1, shift: -0.28, smear: 1 });
    expect(transition_effect(cut_transition({ type: 'zoom', durationMs: 400 }, cuts, null, 6000)).scale).toBeCloseTo(1.35, 9);
  });

  it('fades the recording in and out over the edited time', () => {
    const audio = { muted: false, gain: 0.8, fadeInMs: 1000, fadeOutMs: 2000 };
    expect([master_gain(audio, 500, 10000), master_gain(audio, 5000, 10000), master_gain(audio, 9000, 10000), master_gain(audio, -5, 10000)]).toEqual([0.4, 0.8, 0.4, 0]);
    expect(master_gain({ ...audio, muted: true }, 5000, 10000)).toBe(0);
  });
});

describe('stickers', () => {
  it('sizes a sticker by its aspect and tells emoji from words', () => {
    expect(sticker_height('subscribe', 0.26, 16 / 9)).toBeCloseTo((0.26 * 16) / 9 / 3.4, 9);
    expect(sticker_height('badge-check', 2, 1)).toBe(1);
    expect(['🔥', ' 👍🏽 ', '👨‍👩‍👧', '❤️', '🇫🇷'].map(is_emoji_sticker)).toEqual([true, true, true, true, true]);
    expect(['', 'fire', '🔥🔥🔥🔥🔥🔥🔥🔥🔥', 'ok👍', 5].map(is_emoji_sticker)).toEqual([false, false, false, false, false]);
  });
});
