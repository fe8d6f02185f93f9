// Drawing helpers for framed pictures, shared by the video editor and the screenshot editor.

export interface Rect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

export interface Point {
  readonly x: number;
  readonly y: number;
}

/** The drop shadow under a framed picture, in the frame's pixels. */
export interface FrameShadow {
  readonly blur: number;
  readonly offsetY: number;
  readonly opacity: number;
}

/** A shadow of strength 0 to 1 sized for a frame of width × height; none at 0. */
export function frame_shadow(strength: unknown, width: number, height: number): FrameShadow | null {
  const s = typeof strength === 'number' && Number.isFinite(strength) ? Math.min(1, Math.max(0, strength)) : 0;
  if (s === 0) return null;
  const m = Math.max(1, Math.min(width, height));
  return { blur: m * (0.02 + 0.05 * s), offsetY: m * (0.004 + 0.016 * s), opacity: Math.round((0.22 + 0.4 * s) * 1000) / 1000 };
}

/** The shadow as CSS `box-shadow` text. */
export function css_frame_shadow(shadow: FrameShadow): string {
  return `0 ${shadow.offsetY}px ${shadow.blur}px rgba(0, 0, 0, ${shadow.opacity})`;
}

/** Start and end of a linear gradient at `angle` degrees over a box, as CSS lays it out. */
export function gradient_line(angle: number, width: number, height: number): { readonly start: Point; readonly end: Point } {
  const radians = (angle * Math.PI) / 180;
  const dx = Math.sin(radians);
  const dy = -Math.cos(radians);
  const half = (Math.abs(width * dx) + Math.abs(height * dy)) / 2;
  const cx = width / 2;
  const cy = height / 2;
  return { start: { x: cx - dx * half, y: cy - dy * half }, end: { x: cx + dx * half, y: cy + dy * half } };
}

export function css_linear_gradient(colors: readonly string[], angle: number): string {
  return `linear-gradient(${angle}deg, ${colors.join(', ')})`;
}

/** A canvas gradient along `gradient_line` with the colours at evenly spaced stops. */
export function linear_gradient_fill(
  context: CanvasRenderingContext2D,
  colors: readonly string[],
  angle: number,
  width: number,
  height: number,
): CanvasGradient {
  const { start, end } = gradient_line(angle, width, height);
  const gradient = context.createLinearGradient(start.x, start.y, end.x, end.y);
  colors.forEach((colour, index) => gradient.addColorStop(colors.length === 1 ? 0 : index / (colors.length - 1), colour));
  return gradient;
}

type PathContext = Pick<CanvasRenderingContext2D, 'beginPath' | 'moveTo' | 'arcTo' | 'closePath' | 'rect'>;

/** A new closed path of a rounded rectangle, starting on its top edge; the radius fits the rectangle. */
export function rounded_rect_path(context: PathContext, rect: Rect, radius: number): void {
  const { x, y, width, height } = rect;
  const r = Math.max(0, Math.min(Number.isFinite(radius) ? radius : 0, Math.min(width, height) / 2));
  context.beginPath();
  if (r === 0) {
    // A plain rectangle: canvases clip and fill it far faster than the same outline drawn with arcs.
    context.rect(x, y, width, height);
    return;
  }
  context.moveTo(x + r, y);
  context.arcTo(x + width, y, x + width, y + height, r);
  context.arcTo(x + width, y + height, x, y + height, r);
  context.arcTo(x, y + height, x, y, r);
  context.arcTo(x, y, x + width, y, r);
  context.closePath();
}

/**
 * Paints only the shadow of a rounded rectangle: the rectangle itself is filled far to the left,
 * outside the canvas, and the shadow's offset (in device pixels, which the transform does not
 * scale or turn) brings the shadow back under the rectangle's place, however the canvas is turned.
 */
export function draw_shadow_only(
  context: CanvasRenderingContext2D,
  rect: Rect,
  radius: number,
  shadow: { readonly color: string; readonly blur: number; readonly offsetX?: number; readonly offsetY: number },
): void {
  const transform = context.getTransform();
  const k = Math.hypot(transform.a, transform.b) || 1;
  const away = Math.abs(rect.x) + rect.width + shadow.blur * 4 + Math.abs(shadow.offsetX ?? 0) + 10_000 / k;
  context.save();
  context.shadowColor = shadow.color;
  context.shadowBlur = shadow.blur * k;
  context.shadowOffsetX = away * transform.a + (shadow.offsetX ?? 0) * k;
  context.shadowOffsetY = away * transform.b + shadow.offsetY * k;
  context.fillStyle = '#000000';
  rounded_rect_path(context, { ...rect, x: rect.x - away }, radius);
  context.fill();
  context.restore();
}

/** The drop shadow of a framed picture, without the picture. */
export function draw_frame_shadow(context: CanvasRenderingContext2D, rect: Rect, radius: number, shadow: FrameShadow | null): void {
  if (shadow === null) return;
  draw_shadow_only(context, rect, radius, { color: `rgba(0, 0, 0, ${shadow.opacity})`, blur: shadow.blur, offsetY: shadow.offsetY });
}

/** The gradients offered for frame backgrounds. */
export const FRAME_GRADIENTS: readonly {
  readonly id: string;
  readonly label: string;
  readonly colors: readonly string[];
  readonly angle: number;
}[] = [
  { id: 'aurora', label: 'Aurora', colors: ['#7c3aed', '#2563eb', '#06b6d4'], angle: 135 },
  { id: 'sunset', label: 'Sunset', colors: ['#f97316', '#ec4899'], angle: 135 },
  { id: 'mint', label: 'Mint', colors: ['#34d399', '#3b82f6'], angle: 160 },
  { id: 'peach', label: 'Peach', colors: ['#fda4af', '#fde68a'], angle: 135 },
  { id: 'ocean', label: 'Ocean', colors: ['#0ea5e9', '#1e3a8a'], angle: 200 },
  { id: 'midnight', label: 'Midnight', colors: ['#1e293b', '#0f172a'], angle: 180 },
];
