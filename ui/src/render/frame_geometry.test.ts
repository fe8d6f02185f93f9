import { describe, expect, it } from 'vitest';
import { frame_geometry } from './frame_geometry';
import { frame_point, source_point } from './point_mapping';
import { prepare_render_input } from './render_input';
import { source_facts } from './source_facts';

const DURATION = 10_000;
const facts = (sourceAspect = 16 / 9) => ({ sourceAspect, separateLayers: false, cutoutAvailable: false });
const input = (editState: Record<string, unknown>, zoomEffects: unknown[] = [], cursorTrack: unknown[] = []) =>
  prepare_render_input({ editState: { version: 2, ...editState }, durationMs: DURATION, separateLayers: true, zoomEffects, cursorTrack });
const request = (width: number, height: number, sourceTimeMs = 0) => ({ width, height, sourceTimeMs });
const frameStyle = { background: { kind: 'color', color: '#ffffff' }, padding: 0.1, radius: 27, shadow: 0 };

describe('frame_geometry', () => {
  it('lays out a screen of unknown size as 1280 × 720', () => {
    const unknown = source_facts({ primary: { image: {} as CanvasImageSource, width: 0, height: 0 } });
    expect(unknown.sourceAspect).toBeCloseTo(16 / 9, 9);
    expect(source_facts({}).sourceAspect).toBeCloseTo(16 / 9, 9);
    const separate = source_facts({ screen: { image: {} as CanvasImageSource, width: 800, height: 600 }, camera: { image: {} as CanvasImageSource, width: 0, height: 0 } });
    expect(separate).toEqual({ sourceAspect: 800 / 600, separateLayers: true, cutoutAvailable: false });
  });

  it.each([
    // name, state, frame, expected screen rect, radius
    ['the whole frame at the default placement', {}, [1920, 1080], { x: 0, y: 0, width: 1920, height: 1080 }, 0],
    ['a placement scaled about its centre', { screen: { x: 0.25, y: 0.5, scale: 0.5, cornerRadius: 20 } }, [1920, 1080], { x: 0, y: 270, width: 960, height: 540 }, 20],
    ['a corner radius given at 1080p scaled to a 720p frame', { screen: { x: 0.5, y: 0.5, scale: 1, cornerRadius: 30 } }, [1280, 720], { x: 0, y: 0, width: 1280, height: 720 }, 20],
  ] as const)('places the screen without a frame style: %s', (_name, state, [width, height], rect, radius) => {
    const geometry = frame_geometry(input(state), request(width, height), facts());
    expect(geometry.screenRect).toEqual(rect);
    expect(geometry.screenRadius).toBeCloseTo(radius, 9);
    expect(geometry.focusBase).toEqual(geometry.base);
    expect([geometry.fill, geometry.clip, geometry.frame]).toEqual([false, null, null]);
  });

  it('puts the screen in a frame style stage and measures focus there', () => {
    const geometry = frame_geometry(input({ frameStyle }), request(1920, 1080), facts());
    // Padding 0.1 × 1080 = 108 on every side: the stage is 1704 × 864, the screen 1536 × 864 in it.
    expect(geometry.frame?.stage).toEqual({ x: 108, y: 108, width: 1704, height: 864 });
    expect(geometry.screenRect.width).toBeCloseTo(1536, 6);
    expect(geometry.screenRect.height).toBeCloseTo(864, 6);
    expect(geometry.screenRect.x).toBeCloseTo(192, 6);
    expect(geometry.focusRect).toEqual(geometry.screenRect);
    expect(geometry.screenRadius).toBeCloseTo(27, 9);
  });

  it('applies the zoom effect at the source time inside the frame, and none outside it', () => {
    const state = input({}, [{ id: 'z', startMs: 1000, endMs: 3000, x: 1, y: 1, scale: 2 }]);
    const zoomed = frame_geometry(state, request(1920, 1080, 2000), facts());
    // Focus in the bottom-right corner: shifted so that no empty area shows.
    expect(zoomed.zoom).toEqual({ scale: 2, translateX: -1920, translateY: -1080 });
    expect(frame_geometry(state, request(1920, 1080, 3000), facts()).zoom).toEqual({ scale: 1, translateX: 0, translateY: 0 });
  });

  it('covers a vertical output by reframing, following the cursor, and keeps the stage covered', () => {
    const cursor = [[0, 0.9, 0.5], [5000, 0.9, 0.5]];
    const state = input({ outputAspect: '9:16' }, [], cursor);
    const geometry = frame_geometry(state, request(1080, 1920, 4000), facts());
    // The 16:9 source fitted in 1080 × 1920 is 1080 × 607.5; covering 1920 high needs 1920 / 607.5.
    expect(geometry.fill).toBe(true);
    expect(geometry.zoom.scale).toBeCloseTo(1920 / 607.5, 6);
    const screen = geometry.focusRect;
    const left = geometry.zoom.scale * screen.x + geometry.zoom.translateX;
    const right = geometry.zoom.scale * (screen.x + screen.width) + geometry.zoom.translateX;
    const top = geometry.zoom.scale * screen.y + geometry.zoom.translateY;
    expect(left).toBeLessThanOrEqual(1e-6);
    expect(right).toBeGreaterThanOrEqual(1080 - 1e-6);
    expect(top).toBeCloseTo(0, 6);
    // The cursor at x 0.9 pulls the view to the right edge of the recording.
    expect(right).toBeCloseTo(1080, 6);
    expect(geometry.clip).toBeNull();
    expect(frame_geometry(input({ outputAspect: '9:16', frameStyle }), request(1080, 1920, 4000), facts()).clip).toEqual({ x: 108, y: 108, width: 864, height: 1704 });
  });

  it.each([
    ['a cover factor of 1 (16:9 in 16:9)', { outputAspect: '16:9' }, [1920, 1080], true],
    ['fit mode', { outputAspect: '9:16', outputFit: 'fit' }, [1080, 1920], false],
  ] as const)('takes the ordinary zoom path for %s', (_name, state, [width, height], fill) => {
    const geometry = frame_geometry(input(state, [{ id: 'z', startMs: 0, endMs: 2000, x: 0.5, y: 0.5, scale: 2 }]), request(width, height, 1000), facts());
    expect(geometry.fill).toBe(fill);
    expect(geometry.zoom.scale).toBe(2);
  });

  it('keeps the camera bubble inside an output aspect, and leaves it where it is without one', () => {
    const camera = { x: 0.98, y: 0.02, size: 0.3, shape: 'circle', strokeWidth: 3, strokeColor: '#ffffff', mirror: false, visible: true };
    const inside = frame_geometry(input({ camera, outputAspect: '1:1' }), request(1000, 1000), facts());
    expect([inside.camera?.x, inside.camera?.y]).toEqual([0.85, 0.15]);
    expect(frame_geometry(input({ camera }), request(1000, 1000), facts()).camera?.x).toBe(0.98);
  });

  it('reads unusable sizes and times as the smallest frame at time 0', () => {
    const geometry = frame_geometry(input({}), { width: Number.NaN, height: -5, sourceTimeMs: Number.POSITIVE_INFINITY }, facts(Number.NaN));
    expect([geometry.width, geometry.height]).toEqual([1, 1]);
    expect(geometry.zoom).toEqual({ scale: 1, translateX: 0, translateY: 0 });
  });
});

describe('frame_geometry with camera layouts', () => {
  const camera = { x: 0.17, y: 0.81, size: 0.26, shape: 'circle', strokeWidth: 3, strokeColor: '#ffffff', mirror: false, visible: true };
  const separate = { sourceAspect: 16 / 9, separateLayers: true, cutoutAvailable: true };
  const segment = (view: string, startMs = 1000, endMs = 5000) => ({ id: view, startMs, endMs, view });
  const at = (state: Record<string, unknown>, timeMs: number, sourceFacts = separate, width = 1920, height = 1080) =>
    frame_geometry(input({ camera, ...state }), { width, height, sourceTimeMs: 0, layoutTimeMs: timeMs }, sourceFacts);

  it.each([
    ['a single recording', { layoutSegments: [segment('camera')] }, { ...separate, separateLayers: false }],
    ['no camera settings', { camera: undefined, layoutSegments: [segment('camera')] }, separate],
    ['no segment and silence turned off', { cameraSilence: { enabled: false, ranges: [{ startMs: 0, endMs: 9000 }] } }, separate],
  ] as const)('lays out no camera for %s', (_name, state, sourceFacts) => {
    const geometry = at(state, 2000, sourceFacts);
    expect(geometry.layoutFrame).toBeNull();
    expect([geometry.screenOpacity, geometry.clip]).toEqual([1, null]);
  });

  it('hides the screen behind a full-frame camera, evaluated at the layout time', () => {
    const geometry = at({ layoutSegments: [segment('camera')] }, 2000);
    expect(geometry.screenOpacity).toBe(0);
    expect(geometry.layoutFrame?.cameraRect).toEqual({ x: 0, y: 0, width: 1920, height: 1080 });
    expect(at({ layoutSegments: [segment('camera')] }, 6000).screenOpacity).toBe(1);
  });

  it('moves the screen into a split, clips it there, and eases the clip in from the whole frame', () => {
    const settled = at({ layoutSegments: [segment('split')] }, 3000);
    // Side by side in 1920 × 1080: p = g = 43.2, the screen fitted in 1214.4 × 993.6.
    const expected = { x: 43.2, y: (1080 - 683.1) / 2, width: 1214.4, height: 683.1 };
    for (const key of ['x', 'y', 'width', 'height'] as const) {
      expect(settled.screenRect[key]).toBeCloseTo(expected[key], 6);
      expect(settled.clip?.[key]).toBeCloseTo(expected[key], 6);
    }
    expect(settled.focusRect.width).toBeCloseTo(1214.4, 6);
    // Half way through the change the eased progress is 0.5: the clip stands half way.
    const halfway = at({ layoutSegments: [segment('split')] }, 1225);
    expect(halfway.clip?.x).toBeCloseTo(43.2 / 2, 6);
    expect(halfway.clip?.width).toBeCloseTo((1920 + 1214.4) / 2, 6);
    expect(at({ layoutSegments: [segment('split')] }, 5450).clip).toBeNull();
  });

  it('keeps a zoom inside the split screen rectangle', () => {
    const state = input({ camera, layoutSegments: [segment('split')] }, [{ id: 'z', startMs: 0, endMs: 9000, x: 1, y: 1, scale: 2 }]);
    const geometry = frame_geometry(state, { width: 1920, height: 1080, sourceTimeMs: 3000 }, separate);
    const right = geometry.zoom.scale * (geometry.focusRect.x + geometry.focusRect.width) + geometry.zoom.translateX;
    expect(right).toBeCloseTo(43.2 + 1214.4, 6);
  });

  it('stands a cut-out in the band below a fitted screen, and below the whole frame when filling', () => {
    const big = { ...camera, size: 0.5 };
    const fitted = at({ camera: big, layoutSegments: [segment('cutout')], outputAspect: '9:16', outputFit: 'fit' }, 3000, separate, 1080, 1920);
    // The 16:9 screen fitted in 1080 × 1920 ends at y 1263.75; the band below is 656.25 high.
    expect(fitted.layoutFrame?.cameraRect.height).toBeCloseTo(1920 - (1920 + 607.5) / 2, 6);
    expect(fitted.layoutFrame?.cutout).toBe(1);
    const filled = at({ camera: big, layoutSegments: [segment('cutout')], outputAspect: '9:16' }, 3000, separate, 1080, 1920);
    // 0.9 × 1080 = 972 high would be 1296 wide: the frame's width limits it to 1080 × 810.
    expect(filled.layoutFrame?.cameraRect.height).toBeCloseTo(810, 6);
  });

  it('fades a silent camera without any segment once silence is turned on', () => {
    const geometry = at({ cameraSilence: { enabled: true, ranges: [{ startMs: 0, endMs: 9000 }] } }, 3000);
    expect(geometry.layoutFrame?.cameraOpacity).toBe(0);
    expect(geometry.screenOpacity).toBe(1);
  });
});

describe('point mapping', () => {
  const zoomed = frame_geometry(input({}, [{ id: 'z', startMs: 0, endMs: 2000, x: 0.25, y: 0.25, scale: 2 }]), request(1920, 1080, 1000), facts());

  it.each([
    [{ x: 0.25, y: 0.25 }, { x: 0.25, y: 0.25 }],
    [{ x: 0.5, y: 0.5 }, { x: 0.75, y: 0.75 }],
    [{ x: 0, y: 0 }, { x: -0.25, y: -0.25 }],
  ])('maps screen point %o to frame point %o through the zoom and back', (screen, frame) => {
    const mapped = frame_point(zoomed, screen);
    expect(mapped.x).toBeCloseTo(frame.x, 9);
    expect(mapped.y).toBeCloseTo(frame.y, 9);
    const back = source_point(zoomed, frame);
    expect(back.x).toBeCloseTo(Math.max(0, screen.x), 9);
    expect(back.y).toBeCloseTo(Math.max(0, screen.y), 9);
  });

  it('limits the inverse to the recording and reads non-finite points as its centre', () => {
    expect(source_point(zoomed, { x: 1, y: 0 })).toEqual({ x: 0.625, y: 0.125 });
    expect(source_point(zoomed, { x: -4, y: 9 })).toEqual({ x: 0, y: 1 });
    expect(source_point(zoomed, { x: Number.NaN, y: Number.POSITIVE_INFINITY })).toEqual(source_point(zoomed, { x: 0.5, y: 0.5 }));
  });
});
