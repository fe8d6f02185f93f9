import { describe, expect, it } from 'vitest';
import { default_edit_state } from '../../edit_model/state/initial_edit';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { list_overlay_tracks, TrackOpError, track_of_item } from '../../edit_model/tracks/overlay_tracks';
import { project_sticker_set, with_picked_sticker } from './sticker_pick';

const DURATION = 10_000;
const base = default_edit_state('screen', null, DURATION);
let counter = 0;
const context = (playheadMs: number) => ({ playheadMs, durationMs: DURATION, overlayTracks: true, makeId: (kind: string) => `${kind}-${(counter += 1)}` });
const pick = (entry: string, playheadMs: number, state: WorkingEditState = base) => {
  const made = with_picked_sticker(state, entry, context(playheadMs));
  if (made instanceof TrackOpError) throw made;
  return made;
};

describe('a picked sticker', () => {
  it.each([
    ['mid-recording', 4000, 4000, 6500],
    ['100 ms before the end starts 200 ms before the end', 9900, 9800, 10_000],
    ['past the end', 12_000, 9800, 10_000],
    ['before the start', -50, 0, 2500],
  ])('%s', (_case, playheadMs, startMs, endMs) => {
    const made = pick('badge-star', playheadMs);
    const object = made.state.objects.find((item) => item.id === made.ref.id)!;
    expect([object.startMs, object.endMs]).toEqual([startMs, endMs]);
  });

  it('stays inside a trimmed edit', () => {
    const trimmed = { ...base, trim: { startMs: 2000, endMs: 6000 } };
    const made = pick('new', 500, trimmed);
    expect(made.state.objects[0]).toMatchObject({ startMs: 2000, endMs: 4500 });
  });

  it('is a design object or an emoji text that pops in and fades out over 300 ms', () => {
    const design = pick('subscribe', 1000);
    expect(design.ref.group).toBe('object');
    expect(design.state.objects[0]).toMatchObject({ kind: 'sticker', sticker: 'subscribe', fill: '#dc2626', animation: { in: { type: 'pop', durationMs: 300 }, out: { type: 'fade', durationMs: 300 } } });
    const emoji = pick(' 🔥 ', 1000);
    expect(emoji.ref.group).toBe('text');
    expect(emoji.state.textOverlays[0]).toMatchObject({ text: '🔥', background: 'transparent', animation: { in: { type: 'pop' }, out: { type: 'fade' } } });
  });

  it('goes on a free overlay track, and on a new one where the free ones are taken there', () => {
    const first = pick('arrow', 1000);
    const second = pick('arrow', 1500, first.state);
    const third = pick('arrow', 5000, second.state);
    const tracks = [first, second, third].map((made) => track_of_item(third.state, made.ref));
    expect(tracks[0]).not.toBe(tracks[1]);
    expect(tracks[2]).toBe(tracks[1]);
    expect(list_overlay_tracks(third.state).filter((track) => track.items.length > 0)).toHaveLength(2);
  });

  it('refuses what is neither a design nor emoji, the edit unchanged', () => {
    expect(with_picked_sticker(base, 'hello', context(0))).toBeInstanceOf(TrackOpError);
  });
});

describe("the project's set", () => {
  it('keeps the designs and emoji of the look and drops what cannot be drawn', () => {
    expect(project_sticker_set({ ...base, look: { stickerSet: ['badge-check', '🎉', 'not-a-sticker', 'text'] } })).toEqual(['badge-check', '🎉']);
    expect(project_sticker_set(base)).toEqual([]);
  });
});
