/** Every log row has this height, so the rows in view follow from the list's scroll alone. */
export const LOG_ROW_HEIGHT = 32;
/** The list's greatest height (Tailwind's max-h-96): the view assumed before the list is measured. */
export const LOG_LIST_MAX_HEIGHT = 384;
// Rows drawn beyond each edge of the view: enough that keyboard focus, moving a row at a time and
// scrolled into view by the browser, always finds its next row drawn.
const OVERSCAN_ROWS = 40;
// The range moves in steps of this many rows, so a scroll of a few pixels draws nothing new.
const WINDOW_STEP = 8;

/** The rows to draw, from `first` up to (not including) `end`; `end` may pass the list's last row. */
export interface LogRowsWindow {
  readonly first: number;
  readonly end: number;
}

/** The rows to draw of a list scrolled by `scrollTop` that shows `viewport` px of them. */
export function log_rows_window(scrollTop: number, viewport: number): LogRowsWindow {
  const top = Math.floor(Math.max(0, scrollTop) / LOG_ROW_HEIGHT);
  const bottom = Math.ceil((Math.max(0, scrollTop) + Math.max(0, viewport)) / LOG_ROW_HEIGHT);
  return {
    first: Math.max(0, Math.floor((top - OVERSCAN_ROWS) / WINDOW_STEP) * WINDOW_STEP),
    end: Math.ceil((bottom + OVERSCAN_ROWS) / WINDOW_STEP) * WINDOW_STEP,
  };
}

/** The range's rows of a list of `count`, as slice bounds. */
export function window_bounds(range: LogRowsWindow, count: number): readonly [number, number] {
  const end = Math.min(range.end, count);
  return [Math.min(range.first, end), end];
}
