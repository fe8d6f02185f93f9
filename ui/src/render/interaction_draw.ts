import { rounded_rect_path } from '../common/frame_paint';
import type { ClickItem, KeyItem, KeyStyle } from '../edit_model/state/edit_state_types';
import type { LayerBitmaps } from './layer_bitmaps';

/** A click as a ripple: a widening, fading ring around a fading dot, centred on (x, y) in pixels. */
export function draw_click_ripple(context: CanvasRenderingContext2D, click: ClickItem, x: number, y: number, width: number, height: number, time: number): void {
  const progress = Math.min(1, Math.max(0, (time - click.startMs) / Math.max(1, click.endMs - click.startMs)));
  const base = (click.size * Math.min(width, height)) / 1080;
  context.save();
  context.strokeStyle = click.color;
  context.fillStyle = click.color;
  context.globalAlpha = 1 - 0.8 * progress;
  context.lineWidth = Math.max(2, 0.08 * base);
  context.beginPath();
  context.arc(x, y, Math.max(3, base * (0.35 + 0.65 * progress)), 0, Math.PI * 2);
  context.stroke();
  const dot = Math.max(0, 0.55 - 0.55 * progress);
  if (dot > 0) {
    context.globalAlpha = dot;
    context.beginPath();
    context.arc(x, y, Math.max(2, 0.2 * base), 0, Math.PI * 2);
    context.fill();
  }
  context.restore();
}

const KEY_THEMES = {
  light: { background: '#ffffffeb', border: '#0f172a33', text: '#0f172a' },
  dark: { background: '#0f172ee6', border: '#ffffff66', text: '#ffffff' },
} as const;
const KEY_SIZES = { small: 0.8, medium: 1, large: 1.35 } as const;

/** The positions the editor offers for key badges. */
export const KEY_POSITIONS = [
  { id: 'bottom', x: 0.5, y: 0.88, label: 'Bottom' },
  { id: 'bottomLeft', x: 0.2, y: 0.88, label: 'Bottom left' },
  { id: 'bottomRight', x: 0.8, y: 0.88, label: 'Bottom right' },
  { id: 'top', x: 0.5, y: 0.12, label: 'Top' },
] as const;

/** The width of a key badge for a label of the given measured width, at most 62 % of the frame. */
export function key_badge_width(label_width: number, font_size: number, frame_width: number): number {
  return Math.min(0.62 * frame_width, Math.max(2.3 * font_size, label_width + 1.3 * font_size));
}

interface BadgeLayout {
  readonly font: number;
  readonly rect: { readonly x: number; readonly y: number; readonly width: number; readonly height: number };
}

/** Sets the badge's font on the context and places the badge. */
function layout_key_badge(context: CanvasRenderingContext2D, key: KeyItem, style: KeyStyle | undefined, width: number, height: number): BadgeLayout {
  const factor = KEY_SIZES[style?.size ?? 'medium'];
  const font = Math.max(12 * factor, (width * factor) / 48);
  context.font = `700 ${font}px ui-monospace, SFMono-Regular, Menlo, monospace`;
  const badgeWidth = key_badge_width(context.measureText(key.label).width, font, width);
  const badgeHeight = 2.05 * font;
  return { font, rect: { x: key.x * width - badgeWidth / 2, y: key.y * height - badgeHeight / 2, width: badgeWidth, height: badgeHeight } };
}

function paint_key_badge(context: CanvasRenderingContext2D, key: KeyItem, style: KeyStyle | undefined, width: number, height: number): void {
  const colours = KEY_THEMES[style?.theme ?? 'dark'];
  context.save();
  const { font, rect } = layout_key_badge(context, key, style, width, height);
  rounded_rect_path(context, rect, 0.35 * font);
  context.fillStyle = colours.background;
  context.fill();
  context.lineWidth = Math.max(1, width / 1280);
  context.strokeStyle = colours.border;
  context.stroke();
  context.fillStyle = colours.text;
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  context.fillText(key.label, key.x * width, key.y * height, rect.width - font);
  context.restore();
}

/** A pressed key as a badge centred on its point; with `bitmaps`, copied from its bitmap. */
/** Where a key badge shows, in frame pixels. */
export function key_badge_rect(context: CanvasRenderingContext2D, key: KeyItem, style: KeyStyle | undefined, width: number, height: number): BadgeLayout['rect'] {
  context.save();
  const { rect } = layout_key_badge(context, key, style, width, height);
  context.restore();
  return rect;
}

export function draw_key_badge(
  context: CanvasRenderingContext2D,
  key: KeyItem,
  style: KeyStyle | undefined,
  width: number,
  height: number,
  bitmaps?: LayerBitmaps,
): void {
  const paint = (target: CanvasRenderingContext2D) => paint_key_badge(target, key, style, width, height);
  if (bitmaps === undefined) {
    paint(context);
    return;
  }
  const bounds = () => {
    const rect = key_badge_rect(context, key, style, width, height);
    // The border's half width, and a pixel for its antialiasing.
    const margin = Math.max(1, width / 1280) / 2 + 1;
    return { x: rect.x - margin, y: rect.y - margin, width: rect.width + 2 * margin, height: rect.height + 2 * margin };
  };
  bitmaps.draw(context, key, `${width}x${height}:${style?.theme ?? 'dark'}:${style?.size ?? 'medium'}`, paint, bounds);
}
