/** The rows of a grid to draw: those in view and a few around them. */
export interface RowWindow {
  readonly first: number;
  readonly last: number;
}

export interface GridGeometry {
  /** The grid's width, its top within the scrolling area's content, and the area's scroll and height. */
  readonly width: number;
  readonly top: number;
  readonly scrollTop: number;
  readonly viewport: number;
}

export const CARD_MIN_WIDTH = 220;
export const GRID_GAP = 16;
/** The card's text block below its 16:9 picture. */
export const CARD_TEXT_HEIGHT = 100;
const OVERSCAN_ROWS = 2;

export function grid_columns(width: number): number {
  return Math.max(1, Math.floor((width + GRID_GAP) / (CARD_MIN_WIDTH + GRID_GAP)));
}

/** A row's height with its gap: the cards' pictures are 16:9 of their width. */
export function grid_row_height(width: number): number {
  const columns = grid_columns(width);
  const cardWidth = (width - (columns - 1) * GRID_GAP) / columns;
  return (cardWidth * 9) / 16 + CARD_TEXT_HEIGHT + GRID_GAP;
}

/** The rows in view of `count` items; every row when nothing has been measured yet. */
export function visible_rows(count: number, geometry: GridGeometry | null): RowWindow {
  if (geometry === null || geometry.width <= 0 || geometry.viewport <= 0) return { first: 0, last: Math.max(0, count - 1) };
  const rows = Math.ceil(count / grid_columns(geometry.width));
  const height = grid_row_height(geometry.width);
  const from = Math.floor((geometry.scrollTop - geometry.top) / height) - OVERSCAN_ROWS;
  const to = Math.ceil((geometry.scrollTop - geometry.top + geometry.viewport) / height) + OVERSCAN_ROWS;
  return { first: Math.max(0, Math.min(from, rows - 1)), last: Math.max(0, Math.min(to, rows - 1)) };
}
