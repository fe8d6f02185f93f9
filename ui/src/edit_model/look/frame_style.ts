import {
  css_frame_shadow,
  css_linear_gradient,
  FRAME_GRADIENTS,
  frame_shadow,
  linear_gradient_fill,
  type FrameShadow,
  type Rect,
} from '../../common/frame_paint';
import type { FrameBackground, FrameStyle, ScreenPlacement } from '../state/edit_state_types';

/** The styles offered ready-made; "builtin-clean" also gives the defaults of a new frame style. */
export const BUILTIN_FRAME_STYLES: readonly { readonly id: string; readonly label: string; readonly style: FrameStyle }[] = [
  {
    id: 'builtin-clean',
    label: 'Clean',
    style: { background: { kind: 'gradient', colors: ['#1e40af', '#2563eb', '#06b6d4'], angle: 135 }, padding: 0.08, radius: 18, shadow: 0.6 },
  },
  {
    id: 'builtin-bold',
    label: 'Bold',
    style: { background: { kind: 'gradient', colors: ['#f97316', '#ec4899'], angle: 135 }, padding: 0.12, radius: 28, shadow: 0.8 },
  },
  { id: 'builtin-minimal', label: 'Minimal', style: { background: { kind: 'color', color: '#f1f5f9' }, padding: 0.06, radius: 12, shadow: 0.35 } },
  {
    id: 'builtin-dark',
    label: 'Dark',
    style: { background: { kind: 'gradient', colors: ['#1e293b', '#0f172a'], angle: 180 }, padding: 0.08, radius: 16, shadow: 0.7 },
  },
];

/** Plain colours offered for a frame background; the gradients are FRAME_GRADIENTS. */
export const FRAME_SWATCHES = ['#ffffff', '#f1f5f9', '#0b0b0f', '#2563eb', '#f59e0b', '#10b981'] as const;
export { FRAME_GRADIENTS };

export interface FrameGeometry {
  /** The padding in pixels. */
  readonly padding: number;
  /** Where the picture may go inside the padding. */
  readonly stage: Rect;
  /** The share of the frame that the inset picture keeps. */
  readonly fit: number;
  readonly insetRect: Rect;
  /** The picture's corner radius in pixels. */
  readonly radius: number;
  readonly gap: number;
  readonly shadow: FrameShadow | null;
}

/** Where a frame style puts the picture in an output of width × height pixels. */
export function frame_style_geometry(style: Pick<FrameStyle, 'padding' | 'radius' | 'shadow'>, width: number, height: number): FrameGeometry {
  const W = Math.max(1, width);
  const H = Math.max(1, height);
  const m = Math.min(W, H);
  const p = Math.min(0.25, Math.max(0, style.padding)) * m;
  const q = Math.max(0, Math.min(p, m / 2 - 0.5));
  const fit = Math.max(0.01, Math.min((W - 2 * q) / W, (H - 2 * q) / H));
  return {
    padding: p,
    stage: { x: p, y: p, width: Math.max(1, W - 2 * p), height: Math.max(1, H - 2 * p) },
    fit,
    insetRect: { x: (W - W * fit) / 2, y: (H - H * fit) / 2, width: W * fit, height: H * fit },
    radius: (Math.min(80, Math.max(0, style.radius)) * m) / 1080,
    gap: Math.max(p, 0.02 * m),
    shadow: frame_shadow(style.shadow, W, H),
  };
}

/** A frame background as a CSS background; an image shows its colour until it is drawn over. */
export function frame_background_css(background: FrameBackground): string {
  return background.kind === 'gradient' ? css_linear_gradient(background.colors, background.angle) : background.color;
}

/** The shadow of a frame style as the preview writes it in CSS, or none. */
export function frame_css_shadow(geometry: FrameGeometry): string | null {
  return geometry.shadow === null ? null : css_frame_shadow(geometry.shadow);
}

function fitted_width(aspect: number, width: number, height: number): number {
  return aspect >= width / height ? width : height * aspect;
}

/** The screen's placement in a frame's stage, as fractions of the whole output. */
export function place_in_frame(
  screen: Pick<ScreenPlacement, 'x' | 'y' | 'scale'>,
  geometry: FrameGeometry,
  width: number,
  height: number,
  screen_aspect: number,
): { readonly x: number; readonly y: number; readonly scale: number } {
  const { stage } = geometry;
  return {
    x: (stage.x + screen.x * stage.width) / width,
    y: (stage.y + screen.y * stage.height) / height,
    scale: (screen.scale * fitted_width(screen_aspect, stage.width, stage.height)) / fitted_width(screen_aspect, width, height),
  };
}

/** The CSS background of a colour or gradient frame, for the preview; none for an image. */
export function frame_css_background(style: FrameStyle): string | null {
  const { background } = style;
  if (background.kind === 'gradient') return css_linear_gradient(background.colors, background.angle);
  return background.kind === 'color' ? background.color : null;
}

/** Something drawable with its own size: an image, bitmap or canvas. */
export type FrameImage = CanvasImageSource & { readonly width: number; readonly height: number };

/** Fills an output of width × height with a frame style's background. */
export function paint_frame_background(
  context: CanvasRenderingContext2D,
  style: FrameStyle,
  width: number,
  height: number,
  images: ReadonlyMap<string, FrameImage>,
): void {
  const { background } = style;
  context.save();
  if (background.kind === 'gradient') {
    context.fillStyle = linear_gradient_fill(context, background.colors, background.angle, width, height);
    context.fillRect(0, 0, width, height);
  } else {
    context.fillStyle = background.color;
    context.fillRect(0, 0, width, height);
    const image = background.kind === 'image' ? images.get(background.assetId) : undefined;
    if (image !== undefined && image.width > 0 && image.height > 0) {
      // Cover the frame: the image's centred part with the frame's aspect.
      const scale = Math.max(width / image.width, height / image.height);
      const sourceWidth = width / scale;
      const sourceHeight = height / scale;
      context.drawImage(image, (image.width - sourceWidth) / 2, (image.height - sourceHeight) / 2, sourceWidth, sourceHeight, 0, 0, width, height);
    }
  }
  context.restore();
}
