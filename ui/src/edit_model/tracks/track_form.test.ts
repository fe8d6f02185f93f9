import { describe, expect, it } from 'vitest';
import { default_layout_tracks } from '../state/default_tracks';
import { normalize_edit_state } from '../state/edit_state_normalize';
import type { WorkingEditState } from '../state/edit_state_types';
import { hidden_item_keys, OverlayLayerCache, visible_layers } from './overlay_layers';
import { to_track_form, to_working_form, layout_of } from './track_form';
import { track_form_of } from './track_form_of';
import { check_track_limits, track_counts } from './track_limits';
import { track_summary } from './track_summary';

const DURATION = 60000;
const text = (id: string, startMs = 0) => ({ id, text: `Text ${id}`, startMs, endMs: startMs + 1000 });
const click = (id: string, startMs = 0) => ({ id, startMs, endMs: startMs + 700 });

function working(state: Record<string, unknown>): WorkingEditState {
  return normalize_edit_state(state, DURATION, false);
}

function items_of(stored: { tracks: readonly unknown[] }, id: string): unknown[] {
  const track = stored.tracks.find((entry) => (entry as { id?: unknown }).id === id) as { items?: unknown[] } | undefined;
  return track?.items ?? [];
}

const layout = (extra: Record<string, unknown>[], placement?: Record<string, string>) => ({
  tracks: [...default_layout_tracks(), ...extra],
  ...(placement ? { placement } : {}),
});

describe('the track form', () => {
  it('stores a state without layout in the nine default tracks and reads it back without one', () => {
    const state = working({ textOverlays: [text('t1')], interactions: { clicks: [click('c1')], keys: [{ id: 'k1', label: 'A', startMs: 0, endMs: 500 }] } });
    const stored = to_track_form(state);
    expect(stored.tracks.map((track) => (track as { id: string }).id)).toEqual(['video', 'screen', 'cuts', 'zoom', 'layout', 'text', 'objects', 'clicks', 'keys']);
    expect(items_of(stored, 'text')).toEqual([{ ...state.textOverlays[0], kind: 'text' }]);
    expect(items_of(stored, 'clicks')).toEqual([{ ...state.interactions.clicks[0], kind: 'click' }]);
    expect(stored.interactions).toEqual({ clicksEnabled: true, keysEnabled: true });
    const back = to_working_form(stored);
    expect(back.timeline).toBeUndefined();
    expect(normalize_edit_state(back, DURATION, false)).toEqual(state);
  });

  it('keeps a text moved to its own track there, with a placement entry in the working form', () => {
    const state = working({
      textOverlays: [text('t1'), text('t2')],
      timeline: layout([{ type: 'overlay', id: 'notes', name: 'Notes' }], { 'text:t2': 'notes' }),
    });
    const stored = to_track_form(state);
    expect(items_of(stored, 'notes')).toEqual([{ ...state.textOverlays[1], kind: 'text' }]);
    expect(items_of(stored, 'text')).toEqual([{ ...state.textOverlays[0], kind: 'text' }]);
    const back = normalize_edit_state(stored, DURATION, false);
    expect(back.textOverlays.map((item) => item.id)).toEqual(['t1', 't2']);
    expect(back.timeline?.placement).toEqual({ 'text:t2': 'notes' });
  });

  it('keeps items it does not know through a round trip', () => {
    const stored = {
      version: 3,
      tracks: [
        ...default_layout_tracks().slice(0, 5),
        { type: 'overlay', id: 'text', name: 'Text', hidden: false, locked: false, items: [7, 'note', null, { kind: 'hologram', id: 'h' }, { ...text('t1'), kind: 'text' }] },
      ],
    };
    const state = normalize_edit_state(stored, DURATION, false);
    expect(state.textOverlays.map((item) => item.id)).toEqual(['t1']);
    const again = to_track_form(state);
    expect(items_of(again, 'text')).toEqual([7, 'note', { kind: 'hologram', id: 'h' }, { ...state.textOverlays[0], kind: 'text' }]);
  });

  it('orders the tracks by type and an overlay track by group, objects by zIndex', () => {
    const state = working({
      objects: [
        { id: 'o1', kind: 'rectangle', startMs: 0, endMs: 1000, zIndex: 5 },
        { id: 'o2', kind: 'ellipse', startMs: 0, endMs: 1000, zIndex: -2 },
      ],
      textOverlays: [text('t1')],
      timeline: {
        tracks: [{ type: 'audio', id: 'music', name: 'Music', items: [] }, ...default_layout_tracks(), { type: 'overlay', id: 'mix', name: 'Mix' }],
        placement: { 'object:o1': 'mix', 'object:o2': 'mix', 'text:t1': 'mix' },
      },
    });
    const stored = to_track_form(state);
    expect(stored.tracks.map((track) => (track as { type: string }).type)).toEqual([...Array(5).fill('video'), ...Array(5).fill('overlay'), 'audio']);
    expect(items_of(stored, 'mix').map((item) => (item as { id: string }).id)).toEqual(['t1', 'o2', 'o1']);
  });

  it('creates a default track again for items whose track was removed', () => {
    const tracks = default_layout_tracks().filter((track) => track.id !== 'clicks');
    const state = working({ interactions: { clicks: [click('c1')] }, timeline: { tracks } });
    expect(state.timeline?.tracks.map((track) => track.id)).toContain('clicks');
    expect(items_of(to_track_form(state), 'clicks')).toHaveLength(1);
  });

  it('takes the previous stored layout for a working state without one', () => {
    const previous = to_track_form(working({ timeline: layout([{ type: 'overlay', id: 'notes', name: 'Notes' }]) }));
    const stored = to_track_form(working({ textOverlays: [text('t1')] }), previous);
    expect(stored.tracks.map((track) => (track as { id: string }).id)).toContain('notes');
    expect(layout_of(previous).tracks.map((track) => track.id)).toContain('notes');
  });

  it('passes a stored state through untouched and converts older ones like the core', () => {
    const current = { version: 3, tracks: [], odd: { deep: [1] } };
    expect(track_form_of(current)).toBe(current);
    expect(to_track_form(current)).toBe(current);
    const older = { version: 3, textOverlays: [{ id: 'a', kind: 'shape' }, 'x'], objects: [{ kind: 'blur' }, { kind: 'gif', id: 'g' }], crop: { top: 1 } };
    const converted = track_form_of(older);
    expect(converted.crop).toEqual({ top: 1 });
    expect(items_of(converted, 'text')).toEqual([{ id: 'a', kind: 'text' }]);
    expect(items_of(converted, 'objects')).toEqual([{ kind: 'gif', id: 'g' }]);
  });

  it('ignores a 21st overlay track of a stored layout', () => {
    const extra = Array.from({ length: 17 }, (_, i) => ({ type: 'overlay', id: `extra-${i}`, name: `Extra ${i}` }));
    const state = working({ timeline: layout(extra) });
    const ids = state.timeline?.tracks.filter((track) => track.type === 'overlay').map((track) => track.id);
    expect(ids).toHaveLength(20);
    expect(ids).not.toContain('extra-16');
  });

  it('hides the items of a hidden track, and every unplaced click behind a hidden Clicks track', () => {
    const tracks = default_layout_tracks().map((track) => (track.id === 'clicks' ? { ...track, hidden: true } : track));
    const state = working({
      interactions: { clicks: [click('c1'), click('c2', 2000)] },
      timeline: { tracks: [...tracks, { type: 'overlay', id: 'shown', name: 'Shown' }], placement: { 'click:c2': 'shown' } },
    });
    expect(hidden_item_keys(state)).toEqual(new Set(['click:*']));
    const layers = visible_layers(state);
    expect(layers.map((layer) => layer.trackId)).toEqual(['text', 'objects', 'keys', 'shown']);
    expect(layers[3]?.clicks.map((item) => item.id)).toEqual(['c2']);
    const cache = new OverlayLayerCache();
    expect(visible_layers(state, cache)).toBe(visible_layers(state, cache));
    expect(visible_layers({ ...state, interactions: { ...state.interactions, clicks: [] } }, cache)[3]?.clicks).toEqual([]);
  });

  it('refuses only changes that pass a limit, and lets a state above the item limit shrink', () => {
    const texts = (count: number) => Array.from({ length: count }, (_, i) => ({ ...text(`t${i}`), kind: 'text' }));
    const stored = (count: number) => ({ version: 3, tracks: [{ type: 'overlay', id: 'text', name: 'Text', items: texts(count) }] });
    expect(track_counts(stored(510))).toEqual({ overlayTracks: 1, audioTracks: 0, items: 510 });
    expect(check_track_limits(stored(509), stored(510))).toBeNull();
    expect(check_track_limits(stored(511), stored(510))).toBe(
      'A project can have up to 500 timeline items (it would have 511). Remove some items and try again.',
    );
    expect(check_track_limits(stored(501))).toBe('A project can have up to 500 timeline items (it would have 501). Remove some items and try again.');
    const overlays = { version: 3, tracks: Array.from({ length: 21 }, (_, i) => ({ type: 'overlay', id: `o${i}`, items: [] })) };
    expect(check_track_limits(overlays)).toBe('A project can have up to 20 overlay tracks. Remove a track and try again.');
    const audio = { version: 3, tracks: Array.from({ length: 11 }, (_, i) => ({ type: 'audio', id: `a${i}`, items: [] })) };
    expect(check_track_limits(audio)).toBe('A project can have up to 10 audio tracks. Remove a track and try again.');
  });

  it('summarises the layout for agents with layers, counts and item labels', () => {
    const state = working({
      textOverlays: [text('t1')],
      objects: [{ id: 'g', kind: 'gif', mediaId: 'm1', name: 'Party', startMs: 0, endMs: 1000 }],
      timeline: layout([{ type: 'audio', id: 'music', name: 'Music', items: [{ id: 'a1', mediaId: 'sfx:click', startMs: 0, endMs: 100 }] }]),
    });
    const summary = track_summary(state) as { counts: unknown; tracks: Record<string, unknown>[] };
    expect(summary.counts).toEqual({ overlayTracks: 4, audioTracks: 1, items: 3 });
    expect(summary.tracks[0]).toEqual({ type: 'video', id: 'video', name: 'Video' });
    expect(summary.tracks[5]).toMatchObject({ id: 'text', layer: 1, itemCount: 1, items: [{ id: 't1', kind: 'text', label: 'Text t1' }] });
    expect(summary.tracks[6]).toMatchObject({ id: 'objects', layer: 2, items: [{ id: 'g', label: 'Party (m1)' }] });
    expect(summary.tracks[9]).toMatchObject({ type: 'audio', id: 'music', itemCount: 1, items: [{ id: 'a1', kind: 'audio', mediaId: 'sfx:click' }] });
  });
});
