import { describe, expect, it } from 'vitest';
import { frame_style_geometry, place_in_frame } from '../look/frame_style';
import { apply_crop, fit_rect, keep_camera_inside, screen_rect } from '../look/frame_geometry';
import { output_size, safe_area } from '../look/output_aspect';
import { pan_path, pan_position } from './pan_path';
import { build_reframe_track, smooth_cursor } from './reframe_track';
import { smart_focus_zooms } from './smart_focus';
import { static_zoom_transform, transform_origin } from './static_zoom';
import { view_transform } from './view_transform';
import { ease_in_out_cubic, read_zoom_effects } from './zoom_effects';
import { zoom_scale } from './zoom_scale';

const zoom = (startMs: number, endMs: number, scale: number, x = 0.5, y = 0.5) => ({ id: `z${startMs}`, startMs, endMs, x, y, scale });
const track = (zooms: unknown[], clicks: { startMs: number; x: number; y: number }[] = [], cursor: unknown[] = []) =>
  build_reframe_track(clicks, cursor, zooms);
const bounds = { width: 0.5, height: 0.5, minX: 0.25, maxX: 0.75, minY: 0.25, maxY: 0.75 };

describe('zoom_scale', () => {
  it.each([
    ['a 600 ms zoom ramps for 300 ms each way', zoom(0, 600, 2), [[150, 1.5], [300, 2], [450, 1.5], [599, 1]]],
    ['a 2000 ms zoom ramps for 450 ms each way', zoom(0, 2000, 2), [[225, 1.5], [450, 2], [1000, 2], [1775, 1.5]]],
  ] as const)('%s', (_name, effect, samples) => {
    const reframe = track([effect]);
    for (const [t, scale] of samples) expect(zoom_scale(reframe, t)).toBeCloseTo(scale, 1);
  });

  it('chains zooms that touch and eases between zooms with a gap', () => {
    const touching = track([zoom(0, 1000, 2), zoom(1000, 2000, 1.5)]);
    expect(zoom_scale(touching, 999)).toBeCloseTo(2, 5);
    expect(zoom_scale(touching, 1000)).toBeCloseTo(2, 5);
    expect(zoom_scale(touching, 1225)).toBeCloseTo(1.75, 5);
    const apart = track([zoom(0, 1000, 2), zoom(1100, 2000, 1.5)]);
    expect(zoom_scale(apart, 999)).toBeCloseTo(1, 1);
    expect(zoom_scale(apart, 1100)).toBeCloseTo(1, 5);
    expect(zoom_scale(apart, 1200)).toBeGreaterThan(1);
  });

  it('plays no zoom outside its time or with unusable times, and reads the scale as at least 1', () => {
    expect(read_zoom_effects([zoom(0, 0, 2), { ...zoom(0, 500, 0.5), id: 'small' }, { startMs: NaN, endMs: 5 }, 'x'])).toEqual([{ ...zoom(0, 500, 1), id: 'small' }]);
    expect(zoom_scale(track([zoom(100, 900, 2)]), 50)).toBe(1);
    expect(ease_in_out_cubic(-1)).toBe(0);
    expect(ease_in_out_cubic(2)).toBe(1);
  });
});

describe('smart_focus_zooms', () => {
  const click = (id: string, startMs: number, x = 0.5, y = 0.5) => ({ id, startMs, endMs: startMs + 700, x, y });

  it('keeps only the first of two clicks 300 ms apart, and ends a zoom where the next begins at 500 ms', () => {
    expect(smart_focus_zooms([click('a', 1000), click('b', 1300)], 'moderate', 10000).map((z) => z.id)).toEqual(['smart-focus-a']);
    expect(smart_focus_zooms([click('a', 1000), click('b', 1500)], 'moderate', 10000)).toEqual([
      { id: 'smart-focus-a', startMs: 800, endMs: 1300, x: 0.5, y: 0.5, scale: 1.85 },
      { id: 'smart-focus-b', startMs: 1300, endMs: 2550, x: 0.5, y: 0.5, scale: 1.85 },
    ]);
  });

  it('keeps the focus off the edges and the zoom inside the recording', () => {
    expect(smart_focus_zooms([click('a', 9500, 0.99, 0.01)], 'energetic', 10000)).toEqual([
      { id: 'smart-focus-a', startMs: 9380, endMs: 10000, x: 0.95, y: 0.05, scale: 2.35 },
    ]);
    expect(smart_focus_zooms([click('', 0)], 'subtle', 60)).toEqual([]);
    expect(smart_focus_zooms([click('', 0)], 'subtle', 100).map((z) => z.id)).toEqual(['smart-focus-0']);
  });
});

describe('the reframe path', () => {
  it('averages the cursor over 600 ms windows every 200 ms and drops samples off the display', () => {
    const events = smooth_cursor([[0, 0.2, 0.2], [100, 0.4, 0.4], [700, 0.6, 0.6], [300, 1.5, 0.5], [400, NaN, 0.1]]);
    expect(events.map((event) => [event.time, Math.round(event.point.x * 1000) / 1000])).toEqual([
      [0, 0.2],
      [200, 0.3],
      [400, 0.3],
      [600, 0.4],
    ]);
  });

  it('does not move for a cursor that wiggles inside the dead zone', () => {
    const cursor = Array.from({ length: 50 }, (_, i) => [i * 100, 0.5 + (i % 2 ? 0.14 : -0.14), 0.5]);
    const path = pan_path(track([], [], cursor), bounds);
    expect(path.pans).toEqual([]);
    expect(pan_position(path, 3000)).toEqual(path.initial);
  });

  it('pans to a click as it happens and holds still while a zoom runs', () => {
    const reframe = track([zoom(3000, 5000, 2, 0.25, 0.25)], [{ startMs: 2000, x: 0.75, y: 0.5 }, { startMs: 4000, x: 0.75, y: 0.75 }, { startMs: 6000, x: 0.75, y: 0.75 }]);
    const path = pan_path(reframe, bounds);
    expect(path.pans.map((pan) => [pan.startMs, pan.to])).toEqual([
      [1350, { x: 0.75, y: 0.5 }],
      [3000, { x: 0.25, y: 0.25 }],
      [5350, { x: 0.75, y: 0.75 }],
    ]);
    expect(pan_position(path, 2000)).toEqual({ x: 0.75, y: 0.5 });
    expect(pan_position(path, 4500)).toEqual({ x: 0.25, y: 0.25 });
    expect(pan_position(path, 1350 + 325).x).toBeCloseTo(0.625, 5);
  });

  it('works a path out once per bounds and keeps at most 16', () => {
    const reframe = track([], [{ startMs: 2000, x: 0.9, y: 0.9 }]);
    const first = pan_path(reframe, bounds);
    expect(pan_path(reframe, { ...bounds })).toBe(first);
    for (let i = 1; i <= 16; i += 1) pan_path(reframe, { ...bounds, width: 0.5 + i / 100 });
    expect(reframe.panPaths.size).toBeLessThanOrEqual(16);
    expect(pan_path(reframe, bounds)).not.toBe(first);
  });
});

describe('frame geometry', () => {
  it('shifts a static zoom at the corner so that no empty area shows', () => {
    const frame = { x: 0, y: 0, width: 1920, height: 1080 };
    expect(static_zoom_transform(zoom(0, 1, 2, 0, 0), frame, frame)).toEqual({ scale: 2, translateX: 0, translateY: 0 });
    expect(static_zoom_transform(zoom(0, 1, 2, 1, 1), frame, frame)).toEqual({ scale: 2, translateX: -1920, translateY: -1080 });
    const centred = static_zoom_transform(zoom(0, 1, 2), frame, frame);
    expect(transform_origin(centred, 1920, 1080)).toEqual({ x: 0.5, y: 0.5 });
    expect(static_zoom_transform(null, frame, frame)).toEqual({ scale: 1, translateX: 0, translateY: 0 });
    expect(static_zoom_transform({ scale: -2 }, frame, frame)).toEqual({ scale: 1, translateX: 0, translateY: 0 });
  });

  it.each([
    ['1080p', '9:16', 2560, 1440, { width: 1080, height: 1920 }],
    [null, '1:1', 1280, 720, { width: 720, height: 720 }],
    ['2160p', '16:9', 0, 0, { width: 3840, height: 2160 }],
    [null, null, 1001, 601, { width: 1000, height: 600 }],
    ['720p', '4:5', 1920, 1080, { width: 720, height: 900 }],
  ] as const)('output_size(%s, %s, %d × %d)', (preset, aspect, width, height, size) => {
    expect(output_size(preset, aspect, width, height)).toEqual(size);
  });

  it('gives the safe areas of the social formats only', () => {
    expect(safe_area('9:16')).toMatchObject({ top: 0.14, bottom: 0.22, label: 'Reels, Shorts and TikTok' });
    expect(safe_area('16:9')).toBeNull();
  });

  it('lays out a frame style on a 1920 × 1080 output', () => {
    const geometry = frame_style_geometry({ padding: 0.08, radius: 18, shadow: 0.6 }, 1920, 1080);
    expect(geometry.padding).toBeCloseTo(86.4, 9);
    expect(geometry.stage.width).toBeCloseTo(1747.2, 9);
    expect(geometry.stage.height).toBeCloseTo(907.2, 9);
    expect(geometry.radius).toBe(18);
    expect(geometry.shadow).toEqual({ blur: 1080 * 0.05, offsetY: 1080 * 0.0136, opacity: 0.46 });
    const placed = place_in_frame({ x: 0.5, y: 0.5, scale: 1 }, geometry, 1920, 1080, 16 / 9);
    expect(placed.x).toBeCloseTo(0.5, 9);
    expect(placed.scale).toBeCloseTo(907.2 / 1080, 9);
    expect(frame_style_geometry({ padding: 0, radius: 0, shadow: 0 }, 0, 0).shadow).toBeNull();
  });

  it('fits, places, crops and keeps the camera inside', () => {
    expect(fit_rect(1, 1920, 1080)).toEqual({ x: 420, y: 0, width: 1080, height: 1080 });
    expect(screen_rect({ x: 0, y: 0, width: 100, height: 50 }, 1000, 500, 0.5, 0.5, 2)).toEqual({ x: 400, y: 200, width: 200, height: 100 });
    const cropped = apply_crop({ x: 0, y: 0, width: 100, height: 100 }, { top: 0.1, right: 0.2, bottom: 0.5, left: 0.3 });
    expect([cropped.x, cropped.y, cropped.width, cropped.height].map(Math.round)).toEqual([30, 10, 50, 40]);
    expect(apply_crop({ x: 0, y: 0, width: 1, height: 1 }, { top: 0.49, right: 0.49, bottom: 0.49, left: 0.49 }).width).toBe(1);
    expect(keep_camera_inside({ x: 0.99, y: 0, size: 0.2 }, 1000, 500)).toEqual({ x: 0.95, y: 0.1, size: 0.2 });
    expect(keep_camera_inside({ x: 0.1, y: 0.1, size: 0.8 }, 100, 400)).toEqual({ x: 0.4, y: 0.1, size: 0.8 });
  });

  it('reframes a wide recording into a vertical output without uncovering the stage', () => {
    const layout = {
      screen: { x: 0, y: 0, width: 1080, height: 607.5 },
      cropped: { x: 0, y: 0, width: 1080, height: 607.5 },
      stage: { x: 0, y: 0, width: 1080, height: 1920 },
    };
    const edit = { outputAspect: '9:16' as const, crop: { top: 0, right: 0, bottom: 0, left: 0 } };
    const reframe = track([], [{ startMs: 1000, x: 0.95, y: 0.5 }]);
    const at = view_transform(edit, [], reframe, layout, 5000);
    const fill = 1920 / 607.5;
    expect(at.scale).toBeCloseTo(fill, 9);
    // Right edge of the source sits at the stage's right edge; nothing beyond it shows.
    expect(at.translateX + 1080 * at.scale).toBeCloseTo(1080, 6);
    expect(at.translateY).toBeCloseTo(0, 6);
    const fitted = view_transform({ ...edit, outputFit: 'fit' }, [zoom(0, 9000, 2)], reframe, layout, 5000);
    expect(fitted.scale).toBe(2);
  });
});
