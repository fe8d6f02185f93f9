import { describe, expect, it } from 'vitest';
import { default_edit_state } from '../../edit_model/state/initial_edit';
import type { OverlayObject } from '../../edit_model/state/edit_state_types';
import { media_sources_key, read_media_records } from './overlay_media_records';
import { media_objects } from '../../render/media/media_sources';

describe('the addresses of media overlays', () => {
  it.each([
    ['an object of records', { m1: { original: 'https://files/m1.png' }, m2: { mp4: 'https://files/m2.mp4', proxy: 'https://files/m2-small.mp4' } }, [['m1', { original: 'https://files/m1.png' }], ['m2', { mp4: 'https://files/m2.mp4', proxy: 'https://files/m2-small.mp4' }]]],
    ['an object of addresses', { m1: 'https://files/m1.png', m2: '' }, [['m1', { original: 'https://files/m1.png' }]]],
    ['a list naming media ids', [{ mediaId: 'm1', url: 'https://files/m1.gif' }, { id: 'm2', original: 'https://files/m2.png' }, { mediaId: 'm3' }, null], [['m1', { original: 'https://files/m1.gif' }], ['m2', { original: 'https://files/m2.png' }]]],
    ['nothing readable', 'not an answer', []],
  ])('are read from %s', (_case, answer, expected) => {
    const read = [...read_media_records(answer)].map(([id, record]) => [id, Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined))]);
    expect(read).toEqual(expected);
  });
});

const clip = (patch: Partial<OverlayObject> = {}): OverlayObject => ({
  id: 'video-1', kind: 'video', mediaId: 'm1', startMs: 0, endMs: 2000, x: 0.5, y: 0.5, width: 0.3, height: 0.3, rotation: 0, opacity: 1, zIndex: 0, fill: 'transparent', stroke: 'transparent', strokeWidth: 0, ...patch,
});

describe('what the preview opens media from', () => {
  const records = new Map([['m1', { original: 'https://files/m1.mp4' }]]);
  it('changes with the media shown and their files, not with timing, place or look', () => {
    const key = media_sources_key([clip()], records);
    expect(media_sources_key([clip({ startMs: 500, x: 0.2, opacity: 0.5, speed: 2 })], records)).toBe(key);
    expect(media_sources_key([clip({ mediaId: 'm2' })], records)).not.toBe(key);
    expect(media_sources_key([clip({ muted: true })], records)).not.toBe(key);
    expect(media_sources_key([clip()], new Map([['m1', { original: 'https://files/other.mp4' }]]))).not.toBe(key);
  });

  it('takes only media objects, and not shapes or stickers', () => {
    const state = { ...default_edit_state('screen', null, 5000), objects: [clip(), { ...clip({ id: 'box', kind: 'rectangle' }), mediaId: undefined } as unknown as OverlayObject, clip({ id: 'pic', kind: 'image' })] };
    expect(media_objects(state).map((object) => object.id).sort()).toEqual(['pic', 'video-1']);
  });
});
