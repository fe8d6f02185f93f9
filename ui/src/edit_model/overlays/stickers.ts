import { rounded_rect_path } from '../../common/frame_paint';
import type { StickerId } from '../state/edit_state_types';

export interface StickerStyle {
  readonly label: string;
  readonly fill: string;
  readonly textColor: string;
  /** Width as a fraction of the frame when placed. */
  readonly width: number;
  /** Width over height. */
  readonly aspect: number;
}

export const STICKERS: Readonly<Record<StickerId, StickerStyle>> = {
  arrow: { label: 'Arrow', fill: '#facc15', textColor: '#0f172a', width: 0.16, aspect: 2 },
  'arrow-curved': { label: 'Curved arrow', fill: '#f97316', textColor: '#0f172a', width: 0.15, aspect: 1.25 },
  'badge-check': { label: 'Check badge', fill: '#22c55e', textColor: '#ffffff', width: 0.1, aspect: 1 },
  'badge-star': { label: 'Star badge', fill: '#facc15', textColor: '#0f172a', width: 0.11, aspect: 1 },
  new: { label: 'NEW', fill: '#ef4444', textColor: '#ffffff', width: 0.12, aspect: 1 },
  subscribe: { label: 'Subscribe', fill: '#dc2626', textColor: '#ffffff', width: 0.26, aspect: 3.4 },
  'click-here': { label: 'Click here', fill: '#2563eb', textColor: '#ffffff', width: 0.24, aspect: 3.2 },
};

/** A sticker's height as a fraction of the frame, for a width and a frame aspect. */
export function sticker_height(sticker: StickerId, width: number, frame_aspect: number): number {
  return Math.min(1, Math.max(0.01, (width * frame_aspect) / STICKERS[sticker].aspect));
}

export interface StickerPaint {
  /** The sticker's own fill where the object's fill is "transparent". */
  readonly fill: string;
  readonly textColor: string;
  readonly stroke: string;
  readonly strokeWidth: number;
}

const STICKER_FONT = 'ui-sans-serif, system-ui, -apple-system, sans-serif';

function polygon(context: CanvasRenderingContext2D, points: readonly (readonly [number, number])[]): void {
  context.beginPath();
  points.forEach(([x, y], index) => (index === 0 ? context.moveTo(x, y) : context.lineTo(x, y)));
  context.closePath();
}

function star(context: CanvasRenderingContext2D, points: number, outer: number, inner: number): void {
  const corners: [number, number][] = [];
  for (let i = 0; i < points * 2; i += 1) {
    const radius = i % 2 === 0 ? outer : inner;
    const angle = -Math.PI / 2 + (i * Math.PI) / points;
    corners.push([Math.cos(angle) * radius, Math.sin(angle) * radius]);
  }
  polygon(context, corners);
}

function fill_and_stroke(context: CanvasRenderingContext2D, paint: StickerPaint): void {
  context.fillStyle = paint.fill;
  context.fill();
  if (paint.stroke !== 'transparent' && paint.strokeWidth > 0) {
    context.strokeStyle = paint.stroke;
    context.lineWidth = paint.strokeWidth;
    context.stroke();
  }
}

function label(context: CanvasRenderingContext2D, text: string, x: number, y: number, size: number, max_width: number, colour: string): void {
  context.font = `900 ${size}px ${STICKER_FONT}`;
  context.fillStyle = colour;
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  context.fillText(text, x, y, Math.max(1, max_width));
}

/** Draws a built-in sticker in a w × h box centred on the canvas origin. */
export function draw_sticker(context: CanvasRenderingContext2D, sticker: StickerId, w: number, h: number, paint: StickerPaint): void {
  const r = Math.min(w, h) / 2;
  context.save();
  context.lineJoin = 'round';
  context.lineCap = 'round';
  switch (sticker) {
    case 'arrow':
      polygon(context, [[-w / 2, -0.18 * h], [0.12 * w, -0.18 * h], [0.12 * w, -h / 2], [w / 2, 0], [0.12 * w, h / 2], [0.12 * w, 0.18 * h], [-w / 2, 0.18 * h]]);
      fill_and_stroke(context, paint);
      break;
    case 'arrow-curved':
      context.beginPath();
      context.moveTo(-0.42 * w, -0.34 * h);
      context.quadraticCurveTo(0.3 * w, -0.42 * h, 0.18 * w, 0.18 * h);
      context.strokeStyle = paint.fill;
      context.lineWidth = 0.36 * r;
      context.stroke();
      polygon(context, [[0.42 * w, 0.08 * h], [0.16 * w, 0.46 * h], [-0.06 * w, 0.06 * h]]);
      fill_and_stroke(context, paint);
      break;
    case 'badge-check':
      context.beginPath();
      context.arc(0, 0, r, 0, Math.PI * 2);
      fill_and_stroke(context, paint);
      context.beginPath();
      context.moveTo(-0.46 * r, 0.02 * r);
      context.lineTo(-0.12 * r, 0.36 * r);
      context.lineTo(0.5 * r, -0.32 * r);
      context.strokeStyle = paint.textColor;
      context.lineWidth = 0.2 * r;
      context.stroke();
      break;
    case 'badge-star':
      star(context, 5, r, 0.46 * r);
      fill_and_stroke(context, paint);
      break;
    case 'new':
      star(context, 12, r, 0.8 * r);
      fill_and_stroke(context, paint);
      label(context, 'NEW', 0, 0.02 * r, 0.5 * r, 1.3 * r, paint.textColor);
      break;
    case 'subscribe': {
      rounded_rect_path(context, { x: -w / 2, y: -h / 2, width: w, height: h }, 0.22 * h);
      fill_and_stroke(context, paint);
      const size = 0.42 * h;
      const cx = -w / 2 + 0.55 * h;
      polygon(context, [[cx - size / 2, -size / 2], [cx + size / 2, 0], [cx - size / 2, size / 2]]);
      context.fillStyle = paint.textColor;
      context.fill();
      label(context, 'SUBSCRIBE', 0.42 * h, 0.02 * h, 0.38 * h, w - 1.2 * h, paint.textColor);
      break;
    }
    case 'click-here': {
      rounded_rect_path(context, { x: -w / 2, y: -h / 2, width: w, height: h }, h / 2);
      fill_and_stroke(context, paint);
      // A pointer arrow: tip up and to the left, of height 0.52 h.
      const size = 0.52 * h;
      const cx = -w / 2 + 0.5 * h;
      const top = -size / 2;
      polygon(context, [
        [cx - size * 0.3, top],
        [cx + size * 0.35, top + size * 0.62],
        [cx + size * 0.05, top + size * 0.62],
        [cx + size * 0.22, top + size],
        [cx + size * 0.05, top + size],
        [cx - size * 0.1, top + size * 0.7],
        [cx - size * 0.3, top + size * 0.85],
      ]);
      context.fillStyle = paint.textColor;
      context.fill();
      label(context, 'CLICK HERE', 0.36 * h, 0.02 * h, 0.36 * h, w - 1.1 * h, paint.textColor);
      break;
    }
  }
  context.restore();
}

/** The paint of a sticker object: its own colours where the object leaves them transparent. */
export function sticker_paint(
  sticker: StickerId,
  object: { readonly fill: string; readonly stroke: string; readonly strokeWidth: number; readonly textColor?: string },
): StickerPaint {
  const own = STICKERS[sticker];
  return {
    fill: object.fill === 'transparent' ? own.fill : object.fill,
    textColor: object.textColor ?? own.textColor,
    stroke: object.stroke,
    strokeWidth: object.strokeWidth,
  };
}
