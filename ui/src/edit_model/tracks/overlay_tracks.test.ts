import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from '../state/edit_state_normalize';
import type { WorkingEditState } from '../state/edit_state_types';
import {
  add_overlay_track,
  delete_overlay_track,
  free_track_id,
  list_overlay_tracks,
  move_item,
  neighbour_track,
  place_item,
  TrackOpError,
  update_overlay_track,
} from './overlay_tracks';

const D = 20_000;
const text = (id: string, startMs: number, endMs: number) => ({ id, text: id, startMs, endMs });

function state(extra: Record<string, unknown> = {}): WorkingEditState {
  return normalize_edit_state({ textOverlays: [text('a', 0, 2000), text('b', 3000, 5000)], ...extra }, D, false);
}

function ok<T>(value: T | TrackOpError): T {
  if (value instanceof TrackOpError) throw value;
  return value;
}

const ids = (value: WorkingEditState) => list_overlay_tracks(normalize_edit_state(value, D, false)).map((track) => track.id);

describe('overlay tracks', () => {
  it('lists the default tracks bottom to top with their items and kinds', () => {
    const tracks = list_overlay_tracks(state());
    expect(tracks.map((track) => [track.id, track.createGroup, track.migrated])).toEqual([
      ['text', 'text', true],
      ['objects', 'object', true],
      ['clicks', 'click', true],
      ['keys', 'key', true],
    ]);
    expect(tracks[0]!.items.map((item) => [item.id, item.label, item.ordinal])).toEqual([
      ['a', 'a', 1],
      ['b', 'b', 2],
    ]);
  });

  it.each([
    { name: 'an id with a space', request: { id: 'my track' }, error: 'A track id is 1 to 80 letters, digits, "-" or "_".' },
    { name: 'a taken id', request: { id: 'text' }, error: 'A track with that id already exists.' },
  ])('refuses to add $name', ({ request, error }) => {
    expect((add_overlay_track(state(), request) as TrackOpError).message).toBe(error);
  });

  it('refuses the 21st overlay track with the limit sentence', () => {
    let current = state();
    for (let n = 0; n < 16; n += 1) current = ok(add_overlay_track(current, { id: `t${n}` }));
    expect((add_overlay_track(current, { id: 'one-more' }) as TrackOpError).message).toBe(
      'A project can have up to 20 overlay tracks. Remove a track and try again.',
    );
  });

  it('adds a track on top or at an index, and reorders', () => {
    const added = ok(add_overlay_track(state(), { id: 'notes', name: 'Notes', index: 1 }));
    expect(ids(added)).toEqual(['text', 'notes', 'objects', 'clicks', 'keys']);
    expect(ids(ok(update_overlay_track(added, 'notes', { index: 4 })))).toEqual(['text', 'objects', 'clicks', 'keys', 'notes']);
  });

  it('refuses to delete a locked track with its name, and deletes an unlocked one with its items', () => {
    const locked = ok(update_overlay_track(state(), 'text', { locked: true, name: 'Titles' }));
    expect((delete_overlay_track(locked, 'text') as TrackOpError).message).toBe('"Titles" is locked. Unlock the track to change it.');
    const deleted = normalize_edit_state(ok(delete_overlay_track(state(), 'text')), D, false);
    expect(deleted.textOverlays).toEqual([]);
    expect(ids(deleted)).not.toContain('text');
  });

  it('moves an item to a free range of another track', () => {
    const withNotes = ok(add_overlay_track(state(), { id: 'notes' }));
    const moved = ok(move_item(withNotes, { group: 'text', id: 'a' }, { startMs: 6000, endMs: 8000 }, 'notes'));
    expect(moved.newTrackId).toBeNull();
    const notes = list_overlay_tracks(normalize_edit_state(moved.state, D, false)).find((track) => track.id === 'notes')!;
    expect(notes.items.map((item) => [item.id, item.startMs, item.endMs])).toEqual([['a', 6000, 8000]]);
  });

  it('puts an item whose range is taken on a new track above the target', () => {
    const moved = ok(move_item(state(), { group: 'text', id: 'a' }, { startMs: 4000, endMs: 6000 }, 'text'));
    expect(moved.newTrackId).toBe('overlay');
    expect(ids(moved.state).slice(0, 2)).toEqual(['text', 'overlay']);
  });

  it.each([
    { name: 'onto a locked track', lock: 'objects', target: 'objects', error: '"Objects" is locked. Unlock the track to change it.' },
    { name: 'off a locked track', lock: 'text', target: 'objects', error: '"Text" is locked. Unlock the track to change it.' },
  ])('refuses to move an item $name', ({ lock, target, error }) => {
    const locked = ok(update_overlay_track(state(), lock, { locked: true }));
    expect((move_item(locked, { group: 'text', id: 'a' }, { startMs: 0, endMs: 1000 }, target) as TrackOpError).message).toBe(error);
  });

  it('refuses a range that ends before it starts', () => {
    expect(move_item(state(), { group: 'text', id: 'a' }, { startMs: 1000, endMs: 1000 }, 'text')).toBeInstanceOf(TrackOpError);
  });

  it('places a new item on the topmost free track of its kind, else on a new one', () => {
    const busy = normalize_edit_state({ textOverlays: [text('a', 0, 2000), text('c', 1000, 1500)] }, D, false);
    const placed = ok(place_item(busy, { group: 'text', id: 'c' }, { startMs: 1000, endMs: 1500 }, 'topmost-free'));
    expect(ids(placed)).toEqual(['text', 'objects', 'clicks', 'keys', 'overlay']);
  });

  it('finds free ids and neighbouring tracks', () => {
    const once = ok(add_overlay_track(state(), { id: 'overlay' }));
    expect([free_track_id(state(), ''), free_track_id(once, 'overlay'), free_track_id(once, 'text')]).toEqual(['overlay', 'overlay-2', 'text-2']);
    expect(neighbour_track(state(), { group: 'text', id: 'a' }, 'up')).toBe('objects');
    expect(neighbour_track(state(), { group: 'text', id: 'a' }, 'down')).toBeNull();
  });
});
