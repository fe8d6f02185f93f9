import { read_colour } from './guide_ids';
import { measure_picture, type GuideImageServices } from './guide_image_services';
import type { FrameMark, GuideImage, GuidePoint } from './guide_types';
import { ocr_redaction_suggestions } from './ocr_redactions';

const DEFAULT_MARK_COLOUR = '#ff2d55';
const DEFAULT_TEXT_COLOUR = '#ffffff';

/**
 * Frame marks (fractions of the frame) as annotations of the screenshot editor's document on a
 * picture of `width` × `height`: redactions first, then the others in their order.
 */
export function marks_to_annotations(marks: readonly FrameMark[], width: number, height: number): unknown[] {
  const r = Math.max(1, Math.min(width, height));
  const stroke = Math.max(3, Math.round(r / 220));
  const px = (fraction: number, size: number) => Math.min(size, Math.max(0, Math.round(fraction * size)));
  const box = (mark: FrameMark) => {
    const x = Math.min(width - 1, px(mark.x, width));
    const y = Math.min(height - 1, px(mark.y, height));
    return {
      x,
      y,
      width: Math.min(width - x, Math.max(1, Math.round((mark.width ?? 0) * width))),
      height: Math.min(height - y, Math.max(1, Math.round((mark.height ?? 0) * height))),
    };
  };
  const colour = (mark: FrameMark, fallback: string) => read_colour(mark.color) ?? fallback;
  const annotation = (mark: FrameMark, index: number): unknown => {
    const id = `mark-${index + 1}`;
    const at = { x: px(mark.x, width), y: px(mark.y, height) };
    switch (mark.kind) {
      case 'rect':
      case 'ellipse':
        return { id, kind: mark.kind, rect: box(mark), color: colour(mark, DEFAULT_MARK_COLOUR), stroke, fill: false };
      case 'redact': {
        const rect = box(mark);
        return { id, kind: 'redact', rect, mode: 'pixelate', strength: Math.max(8, Math.round(Math.min(rect.width, rect.height) / 3)) };
      }
      case 'spotlight':
        return { id, kind: 'spotlight', rect: box(mark), shape: 'rect' };
      case 'arrow':
        return { id, kind: 'arrow', from: at, to: { x: px(mark.x2 ?? mark.x, width), y: px(mark.y2 ?? mark.y, height) }, color: colour(mark, DEFAULT_MARK_COLOUR), stroke };
      case 'text':
        return { id, kind: 'text', at, text: mark.text ?? '', color: colour(mark, DEFAULT_TEXT_COLOUR), size: Math.max(16, Math.round(r / 28)), pill: true };
      case 'badge':
        return { id, kind: 'step', at, color: colour(mark, DEFAULT_MARK_COLOUR), size: Math.max(24, Math.round(r / 22)) };
    }
  };
  const indexed = marks.map((mark, index) => ({ mark, index }));
  return [...indexed.filter((m) => m.mark.kind === 'redact'), ...indexed.filter((m) => m.mark.kind !== 'redact')].map(({ mark, index }) =>
    annotation(mark, index),
  );
}

export interface FrameImageOptions {
  readonly click?: GuidePoint;
  readonly marks?: readonly FrameMark[];
}

export interface FrameImage {
  readonly image: GuideImage;
  readonly uploaded: readonly { readonly assetId: string; readonly url?: string }[];
}

/** A rendered video frame as a step image: uploaded, its text read for blurs, its marks drawn on a copy. */
export async function frame_step_image(frame: { readonly blob: Blob; readonly width: number; readonly height: number }, services: GuideImageServices, options: FrameImageOptions = {}): Promise<FrameImage> {
  const original = await services.upload(frame.blob, frame.width, frame.height);
  const uploaded = [original];
  const click = options.click === undefined ? undefined : { x: Math.round(options.click.x * frame.width), y: Math.round(options.click.y * frame.height) };
  let image: GuideImage = {
    assetId: original.assetId,
    width: frame.width,
    height: frame.height,
    viewMode: click === undefined ? 'full' : 'auto',
    ...(click === undefined ? {} : { click }),
  };
  if (services.recognize !== undefined) {
    try {
      const lines = await services.recognize(frame.blob);
      const suggestions = ocr_redaction_suggestions(lines, { idPrefix: `frame-${original.assetId.slice(-6)}` });
      if (suggestions.length > 0) image = { ...image, suggestedRedactions: suggestions };
    } catch {
      // Blur suggestions are a help, not a need: a frame whose text cannot be read is still a step.
    }
  }
  if (options.marks !== undefined && options.marks.length > 0) {
    const document = {
      version: 1,
      width: frame.width,
      height: frame.height,
      annotations: marks_to_annotations(options.marks, frame.width, frame.height),
      crop: null,
      resize: null,
      background: null,
      spotlightDim: 0.6,
    };
    const rendered = await services.render(frame.blob, document);
    const copy = await services.upload(rendered.blob, rendered.width, rendered.height);
    uploaded.push(copy);
    image = { ...image, assetId: copy.assetId, sourceAssetId: original.assetId, width: rendered.width, height: rendered.height, annotations: document };
  }
  return { image, uploaded };
}

export { measure_picture };
