import { useCallback, useLayoutEffect, useState } from 'react';
import { LOG_LIST_MAX_HEIGHT, LOG_ROW_HEIGHT, type LogRowsWindow, log_rows_window } from './log_rows_window';

export interface LogRowsView {
  /** The ref of the scrolling list. */
  readonly listRef: (element: HTMLElement | null) => void;
  readonly range: LogRowsWindow;
  /** Scrolls the list so that row `index` is at its top. */
  readonly scrollToRow: (index: number) => void;
}

/**
 * The rows of a scrolling list of `count` fixed-height rows to draw: those in view and some around
 * them. A new count measures the list again, as a shorter list may have clamped its scroll.
 */
export function use_log_rows_window(count: number): LogRowsView {
  const [element, setElement] = useState<HTMLElement | null>(null);
  const [range, setRange] = useState(() => log_rows_window(0, LOG_LIST_MAX_HEIGHT));
  useLayoutEffect(() => {
    if (element === null) return;
    const measure = () => {
      const next = log_rows_window(element.scrollTop, element.clientHeight > 0 ? element.clientHeight : LOG_LIST_MAX_HEIGHT);
      setRange((last) => (last.first === next.first && last.end === next.end ? last : next));
    };
    measure();
    const resized = new ResizeObserver(measure);
    resized.observe(element);
    element.addEventListener('scroll', measure, { passive: true });
    return () => {
      resized.disconnect();
      element.removeEventListener('scroll', measure);
    };
  }, [element, count]);
  const scrollToRow = useCallback(
    (index: number) => {
      if (element !== null) element.scrollTop = index * LOG_ROW_HEIGHT;
    },
    [element],
  );
  return { listRef: setElement, range, scrollToRow };
}
