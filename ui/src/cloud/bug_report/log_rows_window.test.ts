import { describe, expect, it } from 'vitest';
import { LOG_ROW_HEIGHT, log_rows_window, window_bounds } from './log_rows_window';

describe('the log rows drawn', () => {
  it.each([
    // scrollTop, viewport, count: the rows drawn always hold the rows in view and 40 beyond each edge.
    [0, 384, 1500],
    [0, 384, 41],
    [1000 * LOG_ROW_HEIGHT + 5, 384, 1500],
    [1490 * LOG_ROW_HEIGHT, 384, 1500],
    [37 * LOG_ROW_HEIGHT + 31, 100, 1500],
    [-50, 384, 1500],
  ])('scrolled by %i over %i px of %i rows', (scrollTop, viewport, count) => {
    const [first, end] = window_bounds(log_rows_window(scrollTop, viewport), count);
    const top = Math.floor(Math.max(0, scrollTop) / LOG_ROW_HEIGHT);
    const bottom = Math.ceil((Math.max(0, scrollTop) + viewport) / LOG_ROW_HEIGHT);
    expect(first).toBeLessThanOrEqual(Math.max(0, top - 40));
    expect(end).toBeGreaterThanOrEqual(Math.min(count, bottom + 40));
    expect(end).toBeLessThanOrEqual(count);
    expect(end - first).toBeLessThan(150);
  });

  it('draws nothing new for a scroll within a step, and moves on past it', () => {
    const at = log_rows_window(502 * LOG_ROW_HEIGHT, 384);
    expect(log_rows_window(502 * LOG_ROW_HEIGHT + 3, 384)).toEqual(at);
    expect(log_rows_window(520 * LOG_ROW_HEIGHT, 384).first).toBeGreaterThan(at.first);
  });

});
