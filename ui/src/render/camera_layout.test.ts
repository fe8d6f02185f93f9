import { describe, expect, it } from 'vitest';
import type { CameraPlacement, LayoutSegment } from '../edit_model/state/edit_state_types';
import { camera_layout_frame, needs_cutout, split_weight } from './camera_layout';

const camera: CameraPlacement = { x: 0.5, y: 0.5, size: 0.5, shape: 'circle', strokeWidth: 3, strokeColor: '#ffffff', mirror: false, visible: true };
const screen = { x: 0.5, y: 0.5, scale: 1 };
const options = { screenAspect: 16 / 9, cutoutAvailable: true };
const segment = (view: LayoutSegment['view'], startMs: number, endMs: number): LayoutSegment => ({ id: view + startMs, startMs, endMs, view });

describe('camera_layout_frame', () => {
  it.each([
    ['both', [], { screenOpacity: 1, cameraOpacity: 1, cameraRect: { x: 690, y: 270, width: 540, height: 540 }, cameraRadius: 270, strokeScale: 1, cutout: 0 }],
    ['screen', [segment('screen', 0, 5000)], { screenOpacity: 1, cameraOpacity: 0, strokeScale: 1 }],
    ['camera', [segment('camera', 0, 5000)], { screenOpacity: 0, cameraOpacity: 1, cameraRect: { x: 0, y: 0, width: 1920, height: 1080 }, cameraRadius: 0, strokeScale: 0 }],
    ['cutout', [segment('cutout', 0, 5000)], { cameraRect: { x: 312, y: 108, width: 1296, height: 972 }, cutout: 1, strokeScale: 0 }],
  ] as const)('%s in a 1920 × 1080 frame', (_, segments, expected) => {
    expect(camera_layout_frame(segments, screen, camera, 1000, 1920, 1080, options)).toMatchObject(expected);
  });

  it('reads a cut-out as the bubble without a renderer, and keeps a cut-out above a fitted screen', () => {
    const cut = [segment('cutout', 0, 5000)];
    expect(camera_layout_frame(cut, screen, camera, 10, 1920, 1080, { ...options, cutoutAvailable: false })).toMatchObject({ cutout: 0, strokeScale: 1 });
    const avoid = { x: 0, y: 0, width: 1920, height: 700 };
    const above = camera_layout_frame(cut, screen, camera, 10, 1920, 1080, { ...options, avoidRect: avoid }).cameraRect;
    expect([above.x, above.y, above.width, above.height].map((n) => Math.round(n * 10) / 10)).toEqual([706.7, 700, 506.7, 380]);
  });

  it.each([
    ['a 16:9 screen in a 9:16 frame stacks', 1080, 1920, { x: 43.2, y: 43.2, width: 993.6, height: 558.9 }, { x: 43.2, y: 645.3, width: 993.6 }],
    ['a 16:9 screen in a 16:9 frame sits beside', 1920, 1080, { x: 43.2, y: 198.45, width: 1214.4, height: 683.1 }, { x: 1300.8, y: 43.2, height: 993.6 }],
  ])('%s', (_, width, height, screenRect, cameraRect) => {
    const frame = camera_layout_frame([segment('split', 0, 5000)], screen, camera, 10, width, height, options);
    for (const [key, value] of Object.entries(cameraRect)) expect(frame.cameraRect[key as 'x']).toBeCloseTo(value, 1);
    const fittedWidth = width / height > 16 / 9 ? height * (16 / 9) : width;
    expect(frame.screen.scale * fittedWidth).toBeCloseTo(screenRect.width, 1);
    expect(frame.screen.x * width).toBeCloseTo(screenRect.x + screenRect.width / 2, 1);
    expect(frame.screen.y * height).toBeCloseTo(screenRect.y + screenRect.height / 2, 0);
  });

  it('animates a change for 450 ms from the boundary, never at the start', () => {
    const segments = [segment('camera', 0, 1000), segment('screen', 2000, 3000)];
    expect(camera_layout_frame(segments, screen, camera, 100, 1920, 1080, options).screenOpacity).toBe(0);
    const half = camera_layout_frame(segments, screen, camera, 1225, 1920, 1080, options);
    expect(half.screenOpacity).toBeCloseTo(0.5, 5);
    // The camera grows in place: the full frame it leaves, not the bubble, is the start.
    expect(half.cameraRect.width).toBeCloseTo((1920 + 540) / 2, 5);
    expect(camera_layout_frame(segments, screen, camera, 1449, 1920, 1080, options).screenOpacity).toBeLessThan(1);
    expect(camera_layout_frame(segments, screen, camera, 1450, 1920, 1080, options).screenOpacity).toBe(1);
    expect(split_weight([segment('split', 1000, 2000)], 1225, true)).toBeCloseTo(0.5, 5);
    expect(split_weight([segment('split', 1000, 2000)], 1500, true)).toBe(1);
    expect(split_weight([segment('split', 1000, 2000)], 2225, true)).toBeCloseTo(0.5, 5);
  });

  it('shrinks a silent camera to 85 %, about its centre in the bubble and towards its bottom as a cut-out', () => {
    const silent = { ...options, silentRanges: [{ startMs: 0, endMs: 10_000 }] };
    const bubble = camera_layout_frame([], screen, camera, 5000, 1920, 1080, silent);
    expect(bubble.cameraOpacity).toBe(0);
    expect(bubble.cameraRect).toEqual({ x: 730.5, y: 310.5, width: 459, height: 459 });
    const cut = camera_layout_frame([segment('cutout', 0, 10_000)], screen, camera, 5000, 1920, 1080, silent);
    expect(cut.cameraRect.y + cut.cameraRect.height).toBeCloseTo(1080, 5);
    expect(cut.cameraRect.height).toBeCloseTo(972 * 0.85, 5);
    // Neither the full-frame camera nor the split shrinks.
    expect(camera_layout_frame([segment('camera', 0, 10_000)], screen, camera, 5000, 1920, 1080, silent).cameraOpacity).toBe(1);
    // Entering a silence fades in over 350 ms.
    const edge = camera_layout_frame([], screen, camera, 1175, 1920, 1080, { ...options, silentRanges: [{ startMs: 1000, endMs: 5000 }] });
    expect(edge.cameraOpacity).toBeCloseTo(0.5, 5);
  });

  it('knows when a cut-out is needed', () => {
    expect(needs_cutout([segment('split', 0, 1), segment('cutout', 1, 2)])).toBe(true);
    expect(needs_cutout([segment('split', 0, 1)])).toBe(false);
  });
});
