import { draw_frame_shadow, linear_gradient_fill, rounded_rect_path } from '../../../common/frame_paint';
import { normalize_rect } from '../model/annotation_geometry';
import { crop_rect, step_numbers } from '../model/document_operations';
import type { Backdrop, Rect, ScreenshotAnnotation, ScreenshotDocument } from '../model/document_types';
import { WALLPAPERS } from '../model/vocabulary';
import { type BackgroundLayout, background_layout } from './background_layout';
import { type DrawingContext, draw_annotation, draw_stroke } from './draw_annotation';
import { analyze_pixels, type EdgeAnalysis } from './edge_analysis';
import { context_of, make_surface, type Picture, picture_size, type Surface } from './drawing_surface';
import { blur_pixels, pixelate_pixels } from './redaction_filters';

export const IMAGE_NOT_OPENED = 'That image could not be opened';
export const NOT_ENCODED = 'The screenshot could not be encoded';

const ANALYSIS_SIDE = 1024;
const SPOTLIGHT_MAX_DIM = 0.95;
const BLURRED_STEPS = [64, 16];
const BLURRED_COVER = 1.15;
const JPEG_QUALITY = 0.92;

/** Decodes image file data; fails with "That image could not be opened". */
export async function open_picture(data: Blob | ArrayBuffer | Uint8Array<ArrayBuffer>): Promise<ImageBitmap> {
  const blob = data instanceof Blob ? data : new Blob([data]);
  try {
    const picture = await createImageBitmap(blob);
    if (picture.width === 0 || picture.height === 0) throw new Error(IMAGE_NOT_OPENED);
    return picture;
  } catch {
    throw new Error(IMAGE_NOT_OPENED);
  }
}

/** The picture's edge colour and content box, from a copy at most 1024 pixels on its longer side; none on failure. */
export function analyze_screenshot(picture: Picture): EdgeAnalysis | null {
  try {
    const { width, height } = picture_size(picture);
    const scale = Math.min(1, ANALYSIS_SIDE / Math.max(width, height));
    const surface = make_surface(width * scale, height * scale);
    const context = context_of(surface, true);
    context.drawImage(picture, 0, 0, surface.width, surface.height);
    const pixels = context.getImageData(0, 0, surface.width, surface.height);
    return analyze_pixels(pixels.data, surface.width, surface.height);
  } catch {
    return null;
  }
}

function visible(document: ScreenshotDocument, hidden: ReadonlySet<string>): ScreenshotAnnotation[] {
  return document.annotations.filter((annotation) => !hidden.has(annotation.id));
}

function redact(context: DrawingContext, annotation: Extract<ScreenshotAnnotation, { kind: 'redact' }>, scale: number, surface: Surface): void {
  const rect = normalize_rect(annotation.rect);
  const left = Math.max(0, Math.floor(rect.x * scale));
  const top = Math.max(0, Math.floor(rect.y * scale));
  const right = Math.min(surface.width, Math.ceil((rect.x + rect.width) * scale));
  const bottom = Math.min(surface.height, Math.ceil((rect.y + rect.height) * scale));
  if (right <= left || bottom <= top) return;
  const pixels = context.getImageData(left, top, right - left, bottom - top);
  const strength = Math.max(2, annotation.strength * scale);
  if (annotation.mode === 'blur') blur_pixels(pixels.data, pixels.width, pixels.height, strength);
  else pixelate_pixels(pixels.data, pixels.width, pixels.height, strength);
  context.putImageData(pixels, left, top);
}

function spotlight_layer(document: ScreenshotDocument, annotations: readonly ScreenshotAnnotation[], scale: number, surface: Surface): Surface | null {
  const spotlights = annotations.filter((annotation) => annotation.kind === 'spotlight');
  if (spotlights.length === 0 || document.spotlightDim <= 0) return null;
  const layer = make_surface(surface.width, surface.height);
  const context = context_of(layer);
  context.fillStyle = `rgba(0, 0, 0, ${Math.min(SPOTLIGHT_MAX_DIM, document.spotlightDim)})`;
  context.fillRect(0, 0, layer.width, layer.height);
  context.globalCompositeOperation = 'destination-out';
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.fillStyle = '#000000';
  for (const spotlight of spotlights) {
    const rect = normalize_rect(spotlight.rect);
    if (spotlight.shape === 'ellipse') {
      context.beginPath();
      context.ellipse(rect.x + rect.width / 2, rect.y + rect.height / 2, Math.max(0.5, rect.width / 2), Math.max(0.5, rect.height / 2), 0, 0, Math.PI * 2);
    } else {
      rounded_rect_path(context, rect, Math.min(12, rect.width / 2, rect.height / 2));
    }
    context.fill();
  }
  return layer;
}

/**
 * The picture with its markups at `scale`: redactions first (each on the result of the earlier
 * ones), highlighter strokes, the spotlights' dimming, then every other markup on top. Markups
 * whose ids are hidden are left out; step numbers still count them.
 */
export function render_annotated_image(picture: Picture, document: ScreenshotDocument, scale: number, hidden: ReadonlySet<string> = new Set()): Surface {
  const { width, height } = picture_size(picture);
  const surface = make_surface(width * scale, height * scale);
  const annotations = visible(document, hidden);
  const context = context_of(surface, annotations.some((annotation) => annotation.kind === 'redact'));
  context.drawImage(picture, 0, 0, surface.width, surface.height);
  for (const annotation of annotations) if (annotation.kind === 'redact') redact(context, annotation, scale, surface);
  const numbers = step_numbers(document);
  context.save();
  context.setTransform(scale, 0, 0, scale, 0, 0);
  for (const annotation of annotations) {
    if (annotation.kind !== 'highlight') continue;
    context.save();
    context.lineJoin = 'round';
    draw_stroke(context, annotation, scale);
    context.restore();
  }
  context.restore();
  const layer = spotlight_layer(document, annotations, scale, surface);
  if (layer !== null) context.drawImage(layer, 0, 0);
  context.setTransform(scale, 0, 0, scale, 0, 0);
  for (const annotation of annotations) {
    if (annotation.kind !== 'highlight' && annotation.kind !== 'redact' && annotation.kind !== 'spotlight') {
      draw_annotation(context, annotation, scale, numbers);
    }
  }
  return surface;
}

/** Draws `source` centred over the box, scaled to cover it whole by `extra` more. */
function draw_cover(context: DrawingContext, source: Picture | Surface, width: number, height: number, extra = 1): void {
  const size = picture_size(source);
  if (size.width === 0 || size.height === 0) return;
  const scale = Math.max(width / size.width, height / size.height) * extra;
  const w = size.width * scale;
  const h = size.height * scale;
  context.drawImage(source, (width - w) / 2, (height - h) / 2, w, h);
}

/** The annotated picture shrunk to 64 and then 16 pixels on its longer side, skipping a step it is already under. */
function tiny_copy(annotated: Surface): Surface {
  let current: Surface = annotated;
  for (const side of BLURRED_STEPS) {
    const longer = Math.max(current.width, current.height);
    if (longer <= side) continue;
    const scale = side / longer;
    const next = make_surface(current.width * scale, current.height * scale);
    context_of(next).drawImage(current, 0, 0, next.width, next.height);
    current = next;
  }
  return current;
}

function paint_backdrop(
  context: DrawingContext,
  backdrop: Backdrop,
  width: number,
  height: number,
  annotated: Surface,
  pictures: ReadonlyMap<string, Picture>,
): void {
  switch (backdrop.kind) {
    case 'color':
      context.fillStyle = backdrop.color;
      context.fillRect(0, 0, width, height);
      return;
    case 'gradient':
      context.fillStyle = linear_gradient_fill(context as CanvasRenderingContext2D, backdrop.colors, backdrop.angle, width, height);
      context.fillRect(0, 0, width, height);
      return;
    case 'wallpaper': {
      const wallpaper = WALLPAPERS.find((candidate) => candidate.id === backdrop.id);
      if (!wallpaper) return;
      context.fillStyle = wallpaper.base;
      context.fillRect(0, 0, width, height);
      for (const blob of wallpaper.blobs) {
        const radius = blob.r * Math.max(width, height);
        const gradient = context.createRadialGradient(blob.x * width, blob.y * height, 0, blob.x * width, blob.y * height, radius);
        gradient.addColorStop(0, blob.color);
        gradient.addColorStop(1, `${blob.color}00`);
        context.fillStyle = gradient;
        context.fillRect(0, 0, width, height);
      }
      return;
    }
    case 'blurred':
      draw_cover(context, tiny_copy(annotated), width, height, BLURRED_COVER);
      if (backdrop.tint !== 'none') {
        context.fillStyle = backdrop.tint === 'dark' ? 'rgba(0, 0, 0, 0.35)' : 'rgba(255, 255, 255, 0.45)';
        context.fillRect(0, 0, width, height);
      }
      return;
    case 'image': {
      context.fillStyle = backdrop.color;
      context.fillRect(0, 0, width, height);
      const picture = pictures.get(backdrop.imageId);
      if (picture !== undefined) draw_cover(context, picture, width, height);
      return;
    }
  }
}

export interface ComposeOptions {
  readonly scale?: number;
  readonly analysis?: EdgeAnalysis | null;
  /** The pictures of image backdrops added while the editor is open, by id. */
  readonly backgroundPictures?: ReadonlyMap<string, Picture>;
  readonly hidden?: ReadonlySet<string>;
  /** Fills the canvas first, so that transparency shows this colour. */
  readonly opaque?: string | null;
}

/** The final image at `scale`: the cropped, annotated picture at its output size on its framed background. */
export function compose_screenshot(picture: Picture, document: ScreenshotDocument, options: ComposeOptions = {}): { canvas: Surface; layout: BackgroundLayout } {
  const s = options.scale ?? 1;
  const layout = background_layout(document, options.analysis ?? null);
  const crop = crop_rect(document);
  const q = Math.min(1, Math.max(s, (layout.image.width / crop.width) * s));
  const annotated = render_annotated_image(picture, document, q, options.hidden);
  const canvas = make_surface(layout.width * s, layout.height * s);
  const context = context_of(canvas);
  if (options.opaque) {
    context.fillStyle = options.opaque;
    context.fillRect(0, 0, canvas.width, canvas.height);
  }
  context.setTransform(s, 0, 0, s, 0, 0);
  const source: Rect = { x: crop.x * q, y: crop.y * q, width: crop.width * q, height: crop.height * q };
  const background = document.background;
  if (background === null) {
    context.drawImage(annotated, source.x, source.y, source.width, source.height, 0, 0, layout.width, layout.height);
    return { canvas, layout };
  }
  paint_backdrop(context, background.backdrop, layout.width, layout.height, annotated, options.backgroundPictures ?? new Map());
  draw_frame_shadow(context as CanvasRenderingContext2D, layout.card, layout.radius, layout.shadow);
  context.save();
  rounded_rect_path(context, layout.card, layout.radius);
  context.clip();
  if (layout.insetColor !== null) {
    context.fillStyle = layout.insetColor;
    context.fillRect(layout.card.x, layout.card.y, layout.card.width, layout.card.height);
  }
  const { image } = layout;
  context.drawImage(annotated, source.x, source.y, source.width, source.height, image.x, image.y, image.width, image.height);
  context.restore();
  return { canvas, layout };
}

export type ScreenshotFormat = 'png' | 'jpeg';

export interface RenderFileOptions {
  readonly format?: ScreenshotFormat;
  readonly analysis?: EdgeAnalysis | null;
  readonly backgroundPictures?: ReadonlyMap<string, Picture>;
  readonly quality?: number;
}

export interface RenderedFile {
  readonly blob: Blob;
  readonly width: number;
  readonly height: number;
  readonly format: ScreenshotFormat;
}

async function encode(surface: Surface, type: string, quality: number | undefined): Promise<Blob> {
  try {
    if (typeof OffscreenCanvas !== 'undefined' && surface instanceof OffscreenCanvas) {
      return await surface.convertToBlob(quality === undefined ? { type } : { type, quality });
    }
    const blob = await new Promise<Blob | null>((resolve) => (surface as HTMLCanvasElement).toBlob(resolve, type, quality));
    if (blob === null) throw new Error(NOT_ENCODED);
    return blob;
  } catch {
    throw new Error(NOT_ENCODED);
  }
}

/** The final image encoded as PNG, or as JPEG (quality 0.92 by default) with transparency turned white. */
export async function render_screenshot_file(picture: Picture, document: ScreenshotDocument, options: RenderFileOptions = {}): Promise<RenderedFile> {
  const format = options.format ?? 'png';
  const composed = compose_screenshot(picture, document, {
    scale: 1,
    analysis: options.analysis ?? null,
    backgroundPictures: options.backgroundPictures ?? new Map(),
    opaque: format === 'jpeg' ? '#ffffff' : null,
  });
  const blob = format === 'jpeg'
    ? await encode(composed.canvas, 'image/jpeg', options.quality ?? JPEG_QUALITY)
    : await encode(composed.canvas, 'image/png', undefined);
  return { blob, width: composed.canvas.width, height: composed.canvas.height, format };
}
