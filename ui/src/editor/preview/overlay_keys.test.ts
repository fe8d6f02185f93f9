import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { edit_timeline_map } from '../../edit_model/tracks/edit_timeline';
import { visible_layers } from '../../edit_model/tracks/overlay_layers';
import { caption_look } from '../../render/captions/caption_look';
import { monitor_key, needs_redraw, titles_key } from './overlay_keys';

const D = 10_000;
const state = normalize_edit_state(
  {
    cuts: [{ id: 'c', startMs: 6000, endMs: 7000 }],
    textOverlays: [
      { id: 'plain', text: 'Hi', startMs: 1000, endMs: 3000 },
      { id: 'fading', text: 'Fade', startMs: 4000, endMs: 5000, animation: { in: { type: 'fade', durationMs: 500 } } },
      { id: 'title', text: 'Title', startMs: 1000, endMs: 3000, template: { theme: 'classic', layout: 'card' } },
    ],
    interactions: { clicks: [{ id: 'k', startMs: 8000, endMs: 8800, x: 0.5, y: 0.5 }], keys: [] },
  },
  D,
  false,
);
const layers = visible_layers(state);
const map = edit_timeline_map(D, state.cuts, state.trim);

describe('what the preview canvases redraw for', () => {
  it.each([
    { name: 'a still text gives a key', t: 2000, key: 't:plain' },
    { name: 'nothing on screen gives an empty key', t: 500, key: '' },
    { name: 'an entry animation gives none', t: 4200, key: null },
    { name: 'after the entry the key comes back', t: 4600, key: 't:fading' },
    { name: 'a click ripple gives none', t: 8100, key: null },
    { name: 'a removed range draws nothing', t: 6500, key: 'removed' },
  ])('$name', ({ t, key }) => {
    expect(monitor_key(layers, true, true, map, t)).toBe(key);
  });

  it('keys a burned-in caption by its current word, and none while a word animates', () => {
    const look = caption_look({ preset: 'highlight' });
    const caption = { id: 'cap', startMs: 500, endMs: 1500, text: 'One two', x: 0.5, y: 0.88, fontSize: 42, color: '#fff', background: '#000', caption: { look, words: [{ text: 'One', startMs: 500, endMs: 1000 }, { text: 'two', startMs: 1000, endMs: 1500 }] } };
    expect(monitor_key(layers, true, true, map, 700, [caption])).toBe('c:cap:0');
    expect(monitor_key(layers, true, true, map, 1200, [caption])).toBe('c:cap:1|t:plain');
    const popping = { ...caption, caption: { ...caption.caption, look: caption_look({ preset: 'pop' }) } };
    expect(monitor_key(layers, true, true, map, 1050, [popping])).toBeNull();
  });

  it('keys titles while paused and lets a playing title move', () => {
    expect(titles_key(layers, 2000, false)).toBe('title');
    expect(titles_key(layers, 2000, true)).toBeNull();
    expect(titles_key(layers, 3500, true)).toBe('');
  });

  it.each([
    { name: 'a first frame', last: null, key: 'a', t: 0, version: 0, redraw: true },
    { name: 'the same key', last: { key: 'a', t: 0, version: 0 }, key: 'a', t: 900, version: 0, redraw: false },
    { name: 'a new key', last: { key: 'a', t: 0, version: 0 }, key: 'b', t: 1, version: 0, redraw: true },
    { name: 'new inputs', last: { key: 'a', t: 0, version: 0 }, key: 'a', t: 0, version: 1, redraw: true },
    { name: 'moving, 11 ms on', last: { key: null, t: 100, version: 0 }, key: null, t: 111, version: 0, redraw: false },
    { name: 'moving, 12 ms on', last: { key: null, t: 100, version: 0 }, key: null, t: 112, version: 0, redraw: true },
    { name: 'moving, back in time', last: { key: null, t: 100, version: 0 }, key: null, t: 99, version: 0, redraw: true },
  ])('redraws for $name: $redraw', ({ last, key, t, version, redraw }) => {
    expect(needs_redraw(last, key, t, version)).toBe(redraw);
  });
});
