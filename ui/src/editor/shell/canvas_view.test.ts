import { describe, expect, it } from 'vitest';
import { preview_width, zoom_in, zoom_out } from './canvas_view';

describe('the canvas view', () => {
  it.each([
    { name: 'before the viewport is measured', viewport: null, aspect: 16 / 9, output: null, zoom: 1, width: 720 },
    { name: 'a wide viewport bound by its height', viewport: { width: 1000, height: 500 }, aspect: 16 / 9, output: null, zoom: 1, width: 708 },
    { name: 'a tall viewport bound by its width', viewport: { width: 800, height: 900 }, aspect: 16 / 9, output: null, zoom: 1, width: 736 },
    { name: 'a huge viewport at most 1024', viewport: { width: 3000, height: 2000 }, aspect: 16 / 9, output: null, zoom: 1, width: 1024 },
    { name: 'a tiny vertical frame at least 240 × its aspect', viewport: { width: 500, height: 100 }, aspect: 9 / 16, output: 9 / 16, zoom: 1, width: 135 },
    { name: 'a zoomed preview', viewport: { width: 1000, height: 500 }, aspect: 16 / 9, output: null, zoom: 1.5, width: 1061 },
  ])('$name', ({ viewport, aspect, output, zoom, width }) => {
    expect(preview_width(viewport, aspect, output, zoom)).toBe(width);
  });

  it('steps the zoom within 50 % and 200 %', () => {
    expect([zoom_in(1), zoom_in(2), zoom_out(1), zoom_out(0.5)]).toEqual([1.25, 2, 0.75, 0.5]);
  });
});
