import { describe, expect, it } from 'vitest';
import {
  annotation_bounds,
  annotation_handles,
  drag_handle,
  drag_rect,
  hit_test_annotation,
  is_meaningful_annotation,
  move_annotation,
  simplify_stroke,
  snap_angle,
  topmost_annotation_at,
} from './annotation_geometry';
import type { ScreenshotAnnotation } from './document_types';
import { measure_text } from './measure_text';

const color = '#ff2d55';
const line: ScreenshotAnnotation = { id: 'l', kind: 'line', from: { x: 0, y: 0 }, to: { x: 100, y: 0 }, color, stroke: 10 };
const outlined: ScreenshotAnnotation = { id: 'r', kind: 'rect', rect: { x: 100, y: 100, width: 200, height: 100 }, color, stroke: 10, fill: false };
const filled: ScreenshotAnnotation = { ...outlined, id: 'f', fill: true };
const ellipse: ScreenshotAnnotation = { id: 'e', kind: 'ellipse', rect: { x: 0, y: 0, width: 200, height: 100 }, color, stroke: 4, fill: false };
const pen: ScreenshotAnnotation = { id: 'p', kind: 'pen', points: [{ x: 0, y: 0 }, { x: 50, y: 50 }], color, stroke: 6 };
const dot: ScreenshotAnnotation = { id: 'd', kind: 'pen', points: [{ x: 10, y: 10 }], color, stroke: 6 };
const redact: ScreenshotAnnotation = { id: 'x', kind: 'redact', rect: { x: 0, y: 0, width: 100, height: 100 }, mode: 'blur', strength: 12 };
const text: ScreenshotAnnotation = { id: 't', kind: 'text', at: { x: 10, y: 10 }, text: 'Hello\r\nWorld!', color, size: 20, pill: true };
const step: ScreenshotAnnotation = { id: 's', kind: 'step', at: { x: 50, y: 50 }, color, size: 40 };

describe('hit_test_annotation', () => {
  it.each([
    ['a line within half its stroke and the tolerance', line, { x: 50, y: 9 }, 4, false, true],
    ['a line just beyond it', line, { x: 50, y: 9.5 }, 4, false, false],
    ['a line past its end', line, { x: 108, y: 0 }, 4, false, true],
    ['an outline on its edge', outlined, { x: 104, y: 150 }, 2, false, true],
    ['an outline in its middle', outlined, { x: 200, y: 150 }, 2, false, false],
    ['an outline in its middle as an area', outlined, { x: 200, y: 150 }, 2, true, true],
    ['a filled rectangle in its middle', filled, { x: 200, y: 150 }, 2, false, true],
    ['a filled rectangle just outside the tolerance', filled, { x: 303, y: 150 }, 2, false, false],
    ['an ellipse on its rim', ellipse, { x: 100, y: 1 }, 0, false, true],
    ['an ellipse at its centre', ellipse, { x: 100, y: 50 }, 0, false, false],
    ['an ellipse at its centre as an area', ellipse, { x: 100, y: 50 }, 0, true, true],
    ['an ellipse in its bounding corner as an area', ellipse, { x: 5, y: 5 }, 0, true, false],
    ['a stroke near a segment', pen, { x: 25, y: 28 }, 0, false, true],
    ['a stroke just off a segment', pen, { x: 25, y: 30 }, 0, false, false],
    ['a stroke of one point near it', dot, { x: 12, y: 13 }, 1, false, true],
    ['a redaction inside but off its outline', redact, { x: 50, y: 50 }, 5, false, false],
    ['a redaction on its outline', redact, { x: 97, y: 50 }, 5, false, true],
    ['a redaction inside as an area', redact, { x: 50, y: 50 }, 5, true, true],
    ['a text inside its pill', text, { x: 15, y: 15 }, 0, false, true],
    ['a step at its rim plus the tolerance', step, { x: 50, y: 74 }, 4, false, true],
    ['a step beyond', step, { x: 50, y: 75 }, 4, false, false],
  ] as const)('%s', (_name, annotation, point, tolerance, areas, expected) => {
    expect(hit_test_annotation(annotation, point, tolerance, areas)).toBe(expected);
  });

  it('finds the markup drawn last among those hit', () => {
    expect(topmost_annotation_at([filled, outlined], { x: 102, y: 150 }, 2, false)?.id).toBe('r');
    expect(topmost_annotation_at([outlined, filled], { x: 102, y: 150 }, 2, false)?.id).toBe('f');
    expect(topmost_annotation_at([outlined], { x: 900, y: 900 }, 2, true)).toBeNull();
  });
});

describe('bounds and handles', () => {
  it('measures text without a drawing context by its longest line', () => {
    // Two lines, the longer of 6 characters: 6 × 20 × 0.56 wide, 2 × 1.25 × 20 high.
    expect(measure_text('Hello\r\nWorld!', 20)).toEqual({ width: 67.2, height: 50 });
    expect(measure_text('', 20)).toEqual({ width: 12, height: 25 });
    // With the pill's padding of 0.45 × size across and 0.22 × size down.
    expect(annotation_bounds(text)).toEqual({ x: 10, y: 10, width: 67.2 + 18, height: 50 + 8.8 });
  });

  it('gives ends to line-like markups, none to texts and steps, eight to the rest', () => {
    expect(annotation_handles(line).map((handle) => handle.id)).toEqual(['from', 'to']);
    expect(annotation_handles(text)).toEqual([]);
    expect(annotation_handles(step)).toEqual([]);
    expect(annotation_handles(outlined).map((handle) => `${handle.id}@${handle.x},${handle.y}`)).toEqual([
      'nw@100,100', 'n@200,100', 'ne@300,100', 'e@300,150', 'se@300,200', 's@200,200', 'sw@100,200', 'w@100,150',
    ]);
    expect(annotation_bounds(step)).toEqual({ x: 30, y: 30, width: 40, height: 40 });
  });
});

describe('dragging', () => {
  const rect_of = (annotation: ScreenshotAnnotation) => (annotation as { rect: unknown }).rect;
  it.each([
    ['the east edge', 'e', { x: 400, y: 999 }, false, { x: 100, y: 100, width: 300, height: 100 }],
    ['the west edge past the east one', 'w', { x: 350, y: 0 }, false, { x: 300, y: 100, width: 50, height: 100 }],
    ['the east edge keeping the ratio about the middle', 'e', { x: 500, y: 0 }, true, { x: 100, y: 50, width: 400, height: 200 }],
    ['the south edge keeping the ratio', 's', { x: 0, y: 300 }, true, { x: 0, y: 100, width: 400, height: 200 }],
    ['a corner keeping the ratio, the larger proposal winning', 'se', { x: 320, y: 300 }, true, { x: 100, y: 100, width: 400, height: 200 }],
    ['a corner freely', 'nw', { x: 50, y: 60 }, false, { x: 50, y: 60, width: 250, height: 140 }],
  ] as const)('moves %s', (_name, handle, point, keep, expected) => {
    expect(rect_of(drag_handle(outlined, handle, point, keep))).toEqual(expected);
  });

  it('moves a line end and scales a stroke into its new bounds', () => {
    expect(drag_handle(line, 'to', { x: 5, y: 5 }, false)).toMatchObject({ from: { x: 0, y: 0 }, to: { x: 5, y: 5 } });
    expect(drag_handle(pen, 'se', { x: 100, y: 25 }, false)).toMatchObject({ points: [{ x: 0, y: 0 }, { x: 100, y: 25 }] });
    expect(drag_handle(text, 'se', { x: 100, y: 25 }, false)).toBe(text);
    expect(move_annotation(step, 5, -5)).toMatchObject({ at: { x: 55, y: 45 } });
    expect(move_annotation(step, 0, 0)).toBe(step);
  });

  it.each([
    [{ x: 10, y: 1 }, { x: 10, y: 0 }],
    [{ x: 10, y: 9 }, { x: 10 * Math.SQRT2 * Math.cos(Math.PI / 4) + 0, y: 10 * Math.SQRT2 * Math.sin(Math.PI / 4) }],
    [{ x: -3, y: -40 }, { x: 0, y: -Math.hypot(3, 40) }],
  ])('snaps %o about the origin to %o', (point, expected) => {
    const snapped = snap_angle({ x: 0, y: 0 }, point);
    const distance = Math.hypot(point.x, point.y);
    expect(Math.hypot(snapped.x, snapped.y)).toBeCloseTo(distance, 9);
    expect(snapped.x).toBeCloseTo(expected.x * (distance / Math.hypot(expected.x, expected.y)), 9);
    expect(snapped.y).toBeCloseTo(expected.y * (distance / Math.hypot(expected.x, expected.y)), 9);
  });

  it.each([
    [{ x: 30, y: 10 }, false, { x: 10, y: 10, width: 20, height: 0 }],
    [{ x: 0, y: 30 }, false, { x: 0, y: 10, width: 10, height: 20 }],
    [{ x: 30, y: 15 }, true, { x: 10, y: 10, width: 20, height: 20 }],
    [{ x: 5, y: -20 }, true, { x: -20, y: -20, width: 30, height: 30 }],
  ])('spans from (10, 10) to %o (square %s)', (point, square, expected) => {
    expect(drag_rect({ x: 10, y: 10 }, point, square)).toEqual(expected);
  });
});

describe('strokes and meaningful markups', () => {
  it('thins a stroke to points at least the distance apart, always keeping both ends', () => {
    const points = [0, 0.4, 0.8, 1.2, 2.5, 2.6].map((x) => ({ x, y: 0 }));
    expect(simplify_stroke(points, 1).map((point) => point.x)).toEqual([0, 1.2, 2.5, 2.6]);
    expect(simplify_stroke(points.slice(0, 2), 5)).toEqual(points.slice(0, 2));
    const long = Array.from({ length: 7000 }, (_, x) => ({ x, y: 0 }));
    const thinned = simplify_stroke(long, 0.5);
    expect(thinned).toHaveLength(5000);
    expect(thinned.at(-1)).toEqual({ x: 6999, y: 0 });
  });

  it.each([
    ['a click with the rectangle tool', { ...outlined, rect: { x: 5, y: 5, width: 0, height: 0 } }, false],
    ['a thin rectangle', { ...outlined, rect: { x: 5, y: 5, width: 40, height: 2 } }, false],
    ['a rectangle drawn backwards', { ...outlined, rect: { x: 5, y: 5, width: -40, height: -20 } }, true],
    ['a short line', { ...line, to: { x: 2, y: 2 } }, false],
    ['a stroke of one point', dot, false],
    ['a step', step, true],
    ['a blank text', { ...text, text: ' \n' }, false],
  ] as const)('%s: %s', (_name, annotation, expected) => {
    expect(is_meaningful_annotation(annotation)).toBe(expected);
  });
});
