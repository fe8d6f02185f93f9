import type { Point, Rect } from '../../../common/frame_paint';

export type { Point, Rect };

export interface Size {
  readonly width: number;
  readonly height: number;
}

export type LineKind = 'arrow' | 'line' | 'strike';
export type ShapeKind = 'rect' | 'ellipse';
export type StrokeKind = 'pen' | 'highlight';
export type RedactMode = 'pixelate' | 'blur';
export type SpotlightShape = 'rect' | 'ellipse';

export interface LineAnnotation {
  readonly id: string;
  readonly kind: LineKind;
  readonly from: Point;
  readonly to: Point;
  readonly color: string;
  readonly stroke: number;
}

export interface ShapeAnnotation {
  readonly id: string;
  readonly kind: ShapeKind;
  readonly rect: Rect;
  readonly color: string;
  readonly stroke: number;
  readonly fill: boolean;
}

export interface StrokeAnnotation {
  readonly id: string;
  readonly kind: StrokeKind;
  readonly points: readonly Point[];
  readonly color: string;
  readonly stroke: number;
}

/** `at` is the top-left corner of the text box. */
export interface TextAnnotation {
  readonly id: string;
  readonly kind: 'text';
  readonly at: Point;
  readonly text: string;
  readonly color: string;
  readonly size: number;
  readonly pill: boolean;
}

export interface RedactAnnotation {
  readonly id: string;
  readonly kind: 'redact';
  readonly rect: Rect;
  readonly mode: RedactMode;
  readonly strength: number;
}

export interface SpotlightAnnotation {
  readonly id: string;
  readonly kind: 'spotlight';
  readonly rect: Rect;
  readonly shape: SpotlightShape;
}

/** `at` is the centre of the disc, `size` its diameter; the number shown is its place among the steps. */
export interface StepAnnotation {
  readonly id: string;
  readonly kind: 'step';
  readonly at: Point;
  readonly color: string;
  readonly size: number;
}

export type BoxAnnotation = ShapeAnnotation | RedactAnnotation | SpotlightAnnotation;

export type ScreenshotAnnotation =
  | LineAnnotation
  | ShapeAnnotation
  | StrokeAnnotation
  | TextAnnotation
  | RedactAnnotation
  | SpotlightAnnotation
  | StepAnnotation;

export type AnnotationKind = ScreenshotAnnotation['kind'];

export type BlurTint = 'dark' | 'light' | 'none';

export type Backdrop =
  | { readonly kind: 'color'; readonly color: string }
  | { readonly kind: 'gradient'; readonly colors: readonly string[]; readonly angle: number }
  | { readonly kind: 'wallpaper'; readonly id: string }
  | { readonly kind: 'blurred'; readonly tint: BlurTint }
  | { readonly kind: 'image'; readonly imageId: string; readonly color: string };

export type BackgroundAspect = 'auto' | '1:1' | '4:3' | '3:2' | '16:9' | '9:16' | '4:5';

export interface ScreenshotBackground {
  readonly backdrop: Backdrop;
  /** Frame width as a fraction of the picture's shorter side, 0 to 0.5. */
  readonly padding: number;
  /** A band of the picture's edge colour around it, as a fraction of the shorter side, 0 to 0.25. */
  readonly inset: number;
  readonly autoBalance: boolean;
  readonly shadow: number;
  /** Corner radius of the card for a 1080-pixel picture, 0 to 80. */
  readonly radius: number;
  readonly aspect: BackgroundAspect;
}

/** The edit of one picture, in pixels of the untouched picture; never changed in place. */
export interface ScreenshotDocument {
  readonly version: 1;
  readonly width: number;
  readonly height: number;
  readonly annotations: readonly ScreenshotAnnotation[];
  readonly crop: Rect | null;
  readonly resize: Size | null;
  readonly background: ScreenshotBackground | null;
  readonly spotlightDim: number;
}

export const LINE_KINDS: readonly AnnotationKind[] = ['arrow', 'line', 'strike'];
export const BOX_KINDS: readonly AnnotationKind[] = ['rect', 'ellipse', 'redact', 'spotlight'];

export function is_line(annotation: ScreenshotAnnotation): annotation is LineAnnotation {
  return annotation.kind === 'arrow' || annotation.kind === 'line' || annotation.kind === 'strike';
}

export function is_box(annotation: ScreenshotAnnotation): annotation is BoxAnnotation {
  return annotation.kind === 'rect' || annotation.kind === 'ellipse' || annotation.kind === 'redact' || annotation.kind === 'spotlight';
}

export function is_stroke(annotation: ScreenshotAnnotation): annotation is StrokeAnnotation {
  return annotation.kind === 'pen' || annotation.kind === 'highlight';
}

export const MAX_ANNOTATIONS = 500;
export const MAX_STROKE_POINTS = 5000;
export const MAX_TEXT_LENGTH = 2000;
export const MAX_OUTPUT_SIDE = 16384;
export const MAX_PICTURE_SIDE = 100000;
export const DEFAULT_SPOTLIGHT_DIM = 0.6;
