import { describe, expect, it } from 'vitest';
import type { OverlayObject } from '../state/edit_state_types';
import { bordered, cropped, media_object, type MediaTarget, type PickedMedia, positioned, replaced_media, resized_media, TOO_MANY_VIDEOS, trimmed, with_speed } from './media_objects';

const picture: PickedMedia = { id: 'm-pic', kind: 'picture', name: 'Logo', width: 800, height: 800, durationMs: null };
const clip: PickedMedia = { id: 'm-vid', kind: 'video', name: 'Demo clip', width: 1920, height: 1080, durationMs: 9000 };
const gif: PickedMedia = { id: 'm-gif', kind: 'gif', name: 'Wave', width: 480, height: 270, durationMs: 2400 };
const target: MediaTarget = { startMs: null, playheadMs: 2000, durationMs: 30_000, point: null, frameAspect: 16 / 9 };
const made = (media: PickedMedia, overrides: Partial<MediaTarget> = {}, objects: OverlayObject[] = []) => media_object(media, { ...target, ...overrides }, objects, `${media.kind}-12345678`) as OverlayObject;

describe('what a picked item becomes', () => {
  it.each([
    ['a picture, centred for 4 s', picture, {}, { kind: 'image', startMs: 2000, endMs: 6000, x: 0.5, y: 0.5 }],
    ['a clip, in the bottom-right corner for its length, with round corners', clip, {}, { kind: 'video', startMs: 2000, endMs: 11_000, mediaDurationMs: 9000, cornerRadius: 0.08 }],
    ['a GIF for its length', gif, {}, { kind: 'gif', endMs: 4400, mediaDurationMs: 2400 }],
    ['a clip dropped on the picture, centred on the point', clip, { point: { x: 0.3, y: 0.4 } }, { x: 0.3, y: 0.4 }],
    ['an item dropped on the timeline, at the dropped time', picture, { startMs: 10_000 }, { startMs: 10_000, endMs: 14_000 }],
    ['an item at the very end, kept 100 ms inside the recording', clip, { playheadMs: 29_990 }, { startMs: 29_900, endMs: 30_000 }],
  ] as const)('%s', (_, media, overrides, expected) => {
    expect(made(media, overrides)).toMatchObject(expected);
  });

  it('puts an undropped clip right and low, and keeps the name within 120 characters', () => {
    const video = made({ ...clip, name: 'n'.repeat(200) });
    expect(video.x).toBeGreaterThan(0.5);
    expect(video.y).toBeGreaterThan(0.5);
    expect(video.name).toHaveLength(120);
    expect(made(picture)).not.toHaveProperty('mediaDurationMs');
  });

  it('stacks above the highest object, at most at depth 100', () => {
    expect(made(picture, {}, [{ ...made(gif), zIndex: 7 }]).zIndex).toBe(8);
    expect(made(picture, {}, [{ ...made(gif), zIndex: 100 }]).zIndex).toBe(100);
    expect(made(picture).zIndex).toBe(0);
  });

  it('refuses the 21st video overlay and counts no pictures or GIFs', () => {
    const videos = Array.from({ length: 20 }, (_, i) => ({ ...made(clip), id: `video-${i}` }));
    expect(media_object(clip, target, videos, 'video-x')).toEqual({ error: TOO_MANY_VIDEOS });
    expect(media_object(clip, target, [...videos.slice(1), made(picture), made(gif)], 'video-x')).toHaveProperty('kind', 'video');
    expect(media_object(picture, target, videos, 'image-x')).toHaveProperty('kind', 'image');
  });
});

describe('replacing the media', () => {
  it('keeps place, timing and look, and drops the old playback', () => {
    const looping = { ...made(clip), x: 0.2, opacity: 0.5, trimStartMs: 500, trimEndMs: 4000, loop: true as const, speed: 2, muted: true as const };
    const replaced = replaced_media(looping, picture);
    expect(replaced).toMatchObject({ kind: 'image', mediaId: 'm-pic', name: 'Logo', x: 0.2, opacity: 0.5, startMs: 2000, endMs: 11_000, cornerRadius: 0.08 });
    for (const gone of ['trimStartMs', 'trimEndMs', 'loop', 'speed', 'muted', 'mediaDurationMs']) expect(replaced).not.toHaveProperty(gone);
    expect(replaced_media(made(picture), gif)).toMatchObject({ kind: 'gif', mediaDurationMs: 2400 });
  });
});

describe('the inspector rules', () => {
  const video = made(clip);

  it('sizes within 4 % to 100 % with the height in proportion', () => {
    const ratio = video.height / video.width;
    expect(resized_media(video, 0.5)).toEqual({ width: 0.5, height: 0.5 * ratio });
    expect(resized_media(video, 0.01).width).toBe(0.04);
    expect(resized_media({ ...video, width: 0.2, height: 0.6 }, 1)).toEqual({ width: 1, height: 1 });
  });

  it('draws a border on a transparent stroke white and keeps a chosen colour', () => {
    expect(bordered(video, 6)).toEqual({ strokeWidth: 6, stroke: '#ffffff' });
    expect(bordered({ ...video, stroke: '#ef4444' }, 99)).toEqual({ strokeWidth: 40, stroke: '#ef4444' });
    expect(bordered(video, 0)).toEqual({ strokeWidth: 0, stroke: 'transparent' });
  });

  it('stores no crop when every edge is back at 0, and Full drops the crop', () => {
    const once = cropped(video, 'top', 0.6);
    expect(once.crop).toEqual({ top: 0.45, right: 0, bottom: 0, left: 0 });
    expect(cropped(once, 'top', 0)).not.toHaveProperty('crop');
    const full = positioned(once, 'full', 16 / 9);
    expect(full).toMatchObject({ x: 0.5, y: 0.5, width: 1, height: 1 });
    expect(full).not.toHaveProperty('crop');
    expect(positioned(once, 'pip-top-left', 16 / 9).crop).toEqual(once.crop);
  });

  it('trims within the media, at least 100 ms, storing nothing at the ends', () => {
    expect(trimmed(video, 'start', 1500)).toMatchObject({ trimStartMs: 1500 });
    expect(trimmed({ ...video, trimEndMs: 2000 }, 'start', 1950)).toMatchObject({ trimStartMs: 1900, trimEndMs: 2000 });
    expect(trimmed(video, 'end', 20_000)).not.toHaveProperty('trimEndMs');
    expect(trimmed(video, 'start', -5)).not.toHaveProperty('trimStartMs');
    // A clip of unknown length trims within ten minutes.
    const { mediaDurationMs: _length, ...unknown } = video;
    expect(trimmed(unknown, 'end', 700_000)).not.toHaveProperty('trimEndMs');
    expect(trimmed(unknown, 'end', 400_000)).toMatchObject({ trimEndMs: 400_000 });
  });

  it('stores no speed at 1×', () => {
    expect(with_speed({ ...video, speed: 2 }, 1)).not.toHaveProperty('speed');
    expect(with_speed(video, 0.5)).toHaveProperty('speed', 0.5);
  });
});
