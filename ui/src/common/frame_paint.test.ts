import { describe, expect, it } from 'vitest';
import { css_frame_shadow, css_linear_gradient, frame_shadow, gradient_line, rounded_rect_path } from './frame_paint';

describe('frame paint helpers', () => {
  it.each([
    [90, { start: { x: 0, y: 50 }, end: { x: 200, y: 50 } }],
    [180, { start: { x: 100, y: 0 }, end: { x: 100, y: 100 } }],
    [0, { start: { x: 100, y: 100 }, end: { x: 100, y: 0 } }],
  ])('lays a %d° gradient over its box as CSS does', (angle, line) => {
    const { start, end } = gradient_line(angle, 200, 100);
    expect([start.x, start.y, end.x, end.y].map((v) => Math.round(v * 1e6) / 1e6 + 0)).toEqual([line.start.x, line.start.y, line.end.x, line.end.y]);
  });

  it('sizes the shadow by strength and frame, none at 0 or for a non-number', () => {
    expect(frame_shadow(0.5, 1000, 400)).toEqual({ blur: 400 * 0.045, offsetY: 400 * 0.012, opacity: 0.42 });
    expect(frame_shadow(7, 0, 0)).toEqual({ blur: 0.07, offsetY: 0.02, opacity: 0.62 });
    expect(frame_shadow(0, 100, 100)).toBeNull();
    expect(frame_shadow('1', 100, 100)).toBeNull();
    expect(css_frame_shadow({ blur: 24, offsetY: 8, opacity: 0.46 })).toBe('0 8px 24px rgba(0, 0, 0, 0.46)');
    expect(css_linear_gradient(['#fff', '#000'], 135)).toBe('linear-gradient(135deg, #fff, #000)');
  });

  it('starts a rounded rectangle on its top edge with a radius that fits', () => {
    const calls: string[] = [];
    const record = (name: string) => (...values: number[]) => calls.push(`${name}(${values.join(',')})`);
    rounded_rect_path(
      { beginPath: record('begin'), moveTo: record('move'), arcTo: record('arc'), closePath: record('close') } as never,
      { x: 10, y: 20, width: 100, height: 40 },
      50,
    );
    expect(calls).toEqual(['begin()', 'move(30,20)', 'arc(110,20,110,60,20)', 'arc(110,60,10,60,20)', 'arc(10,60,10,20,20)', 'arc(10,20,110,20,20)', 'close()']);
  });
});
