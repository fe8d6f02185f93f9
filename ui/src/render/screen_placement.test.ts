import { describe, expect, it } from 'vitest';
import { frame_geometry } from './frame_geometry';
import { has_overlays_at } from './overlays';
import { prepare_render_input } from './render_input';
import { camera_picture_layout } from './camera_layer';
import { camera_placement, covers_frame, screen_placement } from './screen_placement';

const SOURCE = { width: 1920, height: 1080 };
const facts = { sourceAspect: 16 / 9, separateLayers: false, cutoutAvailable: false };
const input = (editState: Record<string, unknown>, zoomEffects: unknown[] = []) =>
  prepare_render_input({ editState: { version: 2, ...editState }, durationMs: 10_000, separateLayers: false, zoomEffects });
const placement_at = (editState: Record<string, unknown>, zoomEffects: unknown[] = [], sourceTimeMs = 0) => {
  const prepared = input(editState, zoomEffects);
  return screen_placement(prepared, frame_geometry(prepared, { width: 1920, height: 1080, sourceTimeMs }, facts), SOURCE);
};
const frameStyle = { background: { kind: 'color', color: '#ffffff' }, padding: 0.1, radius: 27, shadow: 0 };
const whole = { x: 0, y: 0, width: 1920, height: 1080 };

describe('screen_placement', () => {
  it.each([
    ['the whole frame by default', {}, [], 0, { picture: whole, clips: [{ ...whole, radius: 0 }] }, true],
    [
      'a zoom of 2 into the bottom-right corner draws the picture twice as large, shifted',
      {},
      [{ id: 'z', startMs: 1000, endMs: 3000, x: 1, y: 1, scale: 2 }],
      2000,
      { picture: { x: -1920, y: -1080, width: 3840, height: 2160 }, clips: [{ x: -1920, y: -1080, width: 3840, height: 2160, radius: 0 }] },
      true,
    ],
    [
      'a crop narrows the visible part, not the picture',
      { crop: { left: 0.25, top: 0, right: 0.25, bottom: 0 } },
      [],
      0,
      { picture: whole, clips: [{ x: 480, y: 0, width: 960, height: 1080, radius: 0 }] },
      false,
    ],
    [
      'rounded corners without a frame style round the placed picture',
      { screen: { x: 0.5, y: 0.5, scale: 0.5, cornerRadius: 20 } },
      [],
      0,
      { picture: { x: 480, y: 270, width: 960, height: 540 }, clips: [{ x: 480, y: 270, width: 960, height: 540, radius: 0 }, { x: 480, y: 270, width: 960, height: 540, radius: 20 }] },
      false,
    ],
  ] as const)('%s', (_name, state, zooms, time, expected, covers) => {
    const placement = placement_at(state, [...zooms], time);
    expect(placement).not.toBeNull();
    expect(placement!.picture.x).toBeCloseTo(expected.picture.x, 6);
    expect(placement!.picture.width).toBeCloseTo(expected.picture.width, 6);
    expect(placement!.clips.length).toBe(expected.clips.length);
    expected.clips.forEach((clip, index) => {
      for (const key of ['x', 'y', 'width', 'height', 'radius'] as const) expect(placement!.clips[index]![key]).toBeCloseTo(clip[key], 6);
    });
    expect(covers_frame(placement!, 1920, 1080)).toBe(covers);
  });

  it('puts the picture in a frame style stage with its rounded corners, leaving the background in sight', () => {
    const placement = placement_at({ frameStyle });
    // Padding 0.1 × 1080 on every side: the screen is 1536 × 864 centred in the 1704 × 864 stage.
    expect(placement!.picture.x).toBeCloseTo(192, 6);
    expect(placement!.picture.width).toBeCloseTo(1536, 6);
    expect(placement!.clips.at(-1)!.radius).toBeCloseTo(27, 6);
    expect(covers_frame(placement!, 1920, 1080)).toBe(false);
  });
});

describe('has_overlays_at', () => {
  const text = { id: 't1', text: 'Welcome', startMs: 1000, endMs: 2000, x: 0.5, y: 0.5, fontSize: 42, color: '#ffffff' };
  it.each([
    ['a text while it shows', { textOverlays: [text] }, 1500, true],
    ['a text once it ended', { textOverlays: [text] }, 2000, false],
    ['nothing in an edit without overlays', {}, 1500, false],
  ] as const)('%s', (_name, state, time, expected) => {
    expect(has_overlays_at(input(state), time)).toBe(expected);
  });
});

describe('camera_placement', () => {
  it("draws the camera's centred square into its bubble, in the bubble's shape, mirrored as asked", () => {
    const camera = { x: 0.8, y: 0.75, size: 0.2, shape: 'circle', strokeWidth: 6, strokeColor: '#ffffff', mirror: true, visible: true } as const;
    const picture = { image: {} as CanvasImageSource, width: 640, height: 480 };
    const placed = camera_picture_layout(picture, camera, 1920, 1080, null, null)!;
    // A 216 px bubble centred at (1536, 810) showing the middle 480 × 480 of the picture.
    const placement = camera_placement(placed, picture);
    const k = 216 / 480;
    expect(placement.clips).toEqual([{ x: 1428, y: 702, width: 216, height: 216, radius: 108 }]);
    expect(placement.picture.x).toBeCloseTo(1428 - 80 * k, 9);
    expect(placement.picture.width).toBeCloseTo(640 * k, 9);
    expect(placement.picture.height).toBeCloseTo(216, 9);
    // Its middle is the bubble's, so mirroring about it keeps the same square.
    expect(placement.picture.x + placement.picture.width / 2).toBeCloseTo(1536, 9);
    expect(placement.mirrored).toBe(true);
    expect(placed.border).toBeCloseTo(6, 9);
    expect(camera_picture_layout(picture, { ...camera, visible: false }, 1920, 1080, null, null)).toBeNull();
  });
});
