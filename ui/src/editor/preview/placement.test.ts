import { describe, expect, it } from 'vitest';
import { frame_geometry } from '../../render/frame_geometry';
import { frame_point } from '../../render/point_mapping';
import { prepare_render_input } from '../../render/render_input';
import { camera_draggable, click_point, drop_point, dragged_point, picture_fraction, zoom_focus_point } from './placement';

const box = { left: 100, top: 50, width: 400, height: 200 };
const geometry = (editState: Record<string, unknown>, zoomEffects: unknown[], width: number, height: number, sourceTimeMs: number) =>
  frame_geometry(
    prepare_render_input({ editState: { version: 2, ...editState }, durationMs: 10_000, separateLayers: false, zoomEffects, cursorTrack: [] }),
    { width, height, sourceTimeMs },
    { sourceAspect: 16 / 9, separateLayers: false, cutoutAvailable: false },
  );
const zoom = { id: 'zoom-1', startMs: 1000, endMs: 3000, x: 0.25, y: 0.25, scale: 2 };

describe('points picked on the preview', () => {
  it.each([
    ['the centre', 300, 150, { x: 0.5, y: 0.5 }],
    ['the top left corner', 100, 50, { x: 0, y: 0 }],
    ['outside to the left and below', 20, 400, { x: 0, y: 1 }],
  ])('maps a pointer at %s to fractions of the picture', (_name, x, y, expected) => {
    expect(picture_fraction(x, y, box)).toEqual(expected);
  });

  it('keeps a drop away from the edges and a zero-sized box at the centre', () => {
    expect(drop_point(100, 250, box)).toEqual({ x: 0.08, y: 0.92 });
    expect(drop_point(200, 100, box)).toEqual({ x: 0.25, y: 0.25 });
    expect(picture_fraction(10, 10, { left: 0, top: 0, width: 0, height: 0 })).toEqual({ x: 0.5, y: 0.5 });
  });

  it('measures a zoom focus on the resting screen in fit mode, even while another zoom is in effect', () => {
    const framed = geometry({ frameStyle: { background: { kind: 'color', color: '#ffffff' }, padding: 0.1, radius: 0, shadow: 0 } }, [zoom], 1920, 1080, 2000);
    expect(framed.zoom.scale).toBe(2);
    const rect = framed.focusRect;
    const centre = { x: (rect.x + rect.width / 2) / 1920, y: (rect.y + rect.height / 2) / 1080 };
    const focus = zoom_focus_point(framed, centre);
    expect(focus.x).toBeCloseTo(0.5, 6);
    expect(focus.y).toBeCloseTo(0.5, 6);
    // Outside the screen (on the frame's padding) the focus stays on the screen's edge.
    expect(zoom_focus_point(framed, { x: 0.01, y: 0.5 }).x).toBe(0);
  });

  it('maps a zoom focus and a click back through the frame in fill mode', () => {
    const filled = geometry({ outputAspect: '9:16', outputFit: 'fill' }, [zoom], 1080, 1920, 2000);
    expect(filled.fill).toBe(true);
    for (const picked of [zoom_focus_point(filled, { x: 0.5, y: 0.5 }), click_point(filled, { x: 0.5, y: 0.5 }, true)]) {
      const back = frame_point(filled, picked);
      expect(back.x).toBeCloseTo(0.5, 6);
      expect(back.y).toBeCloseTo(0.5, 6);
    }
    // Without an output shape a click is a point of the picture as it stands.
    expect(click_point(filled, { x: 0.3, y: 0.7 }, false)).toEqual({ x: 0.3, y: 0.7 });
  });

  it('drags within its limits', () => {
    expect(dragged_point({ x: 0.9, y: 0.5 }, { x: 0.2, y: -0.7 }, 0.04, 0.96)).toEqual({ x: 0.96, y: 0.04 });
    expect(dragged_point({ x: 0.5, y: 0.5 }, { x: -0.1, y: 0.1 }, 0, 1)).toEqual({ x: 0.4, y: 0.6 });
  });

  it.each([
    ['the camera tool where no layout is', true, [], 500, true],
    ['another tool', false, [], 500, false],
    ['the camera tool inside a fullscreen camera part', true, [{ id: 'l', startMs: 0, endMs: 1000, view: 'camera' }], 500, false],
    ['the camera tool after that part', true, [{ id: 'l', startMs: 0, endMs: 1000, view: 'camera' }], 1000, true],
  ] as const)('lets the camera be dragged with %s', (_name, tool, segments, playheadMs, expected) => {
    expect(camera_draggable(tool, segments, playheadMs)).toBe(expected);
  });
});
