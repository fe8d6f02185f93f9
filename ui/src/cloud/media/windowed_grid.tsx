import { type ReactNode, useLayoutEffect, useRef, useState } from 'react';
import { type GridGeometry, GRID_GAP, grid_columns, grid_row_height, visible_rows } from './windowed_rows';

function scrolling_parent(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent !== null; parent = parent.parentElement) {
    const { overflowY } = getComputedStyle(parent);
    if (overflowY === 'auto' || overflowY === 'scroll') return parent;
  }
  return null;
}

export interface WindowedGridProps<Item> {
  readonly items: readonly Item[];
  readonly label: string;
  readonly render: (item: Item) => ReactNode;
}

/**
 * A grid of cards that draws only the rows in view of its scrolling area, so a shelf of thousands
 * scrolls as lightly as a short one; the space of the rows left out is kept, so the scroll bar is true.
 */
export function WindowedGrid<Item>({ items, label, render }: WindowedGridProps<Item>) {
  const list = useRef<HTMLUListElement>(null);
  const [geometry, setGeometry] = useState<GridGeometry | null>(null);
  useLayoutEffect(() => {
    const element = list.current;
    const area = element === null ? null : scrolling_parent(element);
    if (element === null || area === null) return;
    const measure = () => {
      const top = element.getBoundingClientRect().top - area.getBoundingClientRect().top + area.scrollTop;
      setGeometry((last) => {
        const next = { width: element.clientWidth, top, scrollTop: area.scrollTop, viewport: area.clientHeight };
        return last !== null && last.width === next.width && last.top === next.top && last.scrollTop === next.scrollTop && last.viewport === next.viewport ? last : next;
      });
    };
    measure();
    const resized = new ResizeObserver(measure);
    resized.observe(element);
    resized.observe(area);
    area.addEventListener('scroll', measure, { passive: true });
    return () => {
      resized.disconnect();
      area.removeEventListener('scroll', measure);
    };
  }, []);

  const measured = geometry !== null && geometry.width > 0 && geometry.viewport > 0;
  const columns = measured ? grid_columns(geometry.width) : 1;
  const rowHeight = measured ? grid_row_height(geometry.width) : 0;
  const rows = Math.ceil(items.length / columns);
  const range = visible_rows(items.length, measured ? geometry : null);
  const shown = measured ? items.slice(range.first * columns, (range.last + 1) * columns) : items;
  const style = measured
    ? { gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))`, gridAutoRows: `${rowHeight - GRID_GAP}px`, paddingTop: range.first * rowHeight, height: Math.max(0, rows * rowHeight - GRID_GAP) }
    : { gridTemplateColumns: 'repeat(auto-fill, minmax(220px, 1fr))' };
  return (
    <ul ref={list} aria-label={label} className="grid content-start gap-4" style={style}>
      {shown.map(render)}
    </ul>
  );
}
