// The images of steps and figures: a rendered image (a guide image with the article's own fields)
// or a pending one that the web editor draws from a recording's frame or a guide's image.
import { finite_number, is_record } from '../record_values';
import { is_asset_id } from '../guide/guide_ids';
import { read_guide_image } from '../guide/read_guide_image';
import { article_limits, FRAME_SIZE, MAX_SOURCE_MS } from './article_types';
import type { ArticleImage, ClickPoint, CropRect, ImageCallout, PendingImage, PendingSource, RenderedImage } from './article_types';
import type { ArticleIdBook } from './article_ids';
import { is_moment_id, is_source_id } from './article_ids';
import { held_number, held_whole, single_line_text } from './article_text';

const MAX_GUIDE_SIDE = 100_000;
const MIN_CROP_SIDE = 0.01;

function read_click(value: unknown): ClickPoint | null {
  if (!is_record(value)) return null;
  const x = held_number(value.x, 0, 1);
  const y = held_number(value.y, 0, 1);
  return x === null || y === null ? null : { x, y };
}

function read_crop(value: unknown): CropRect | null {
  if (!is_record(value)) return null;
  const [x, y, width, height] = [value.x, value.y, value.width, value.height].map((n) => held_number(n, 0, 1));
  if (x == null || y == null || width == null || height == null) return null;
  return { x, y, width: Math.min(Math.max(MIN_CROP_SIDE, width), 1 - x), height: Math.min(Math.max(MIN_CROP_SIDE, height), 1 - y) };
}

function guide_side(value: unknown): number | null {
  const n = finite_number(value);
  if (n === null) return null;
  const rounded = Math.round(n);
  return rounded >= 1 && rounded <= MAX_GUIDE_SIDE ? rounded : null;
}

/** A pending frame or guide image; null when it could not be drawn. */
export function read_pending_source(value: unknown): PendingSource | null {
  if (!is_record(value)) return null;
  const click = read_click(value.click);
  const callout = held_whole(value.callout, 1, 99);
  const error = single_line_text(value.error, article_limits.frameError);
  const extras = {
    ...(click === null ? {} : { click }),
    ...(callout === null ? {} : { callout }),
    ...(error === '' ? {} : { error }),
  };
  if (value.kind === 'frame') {
    const timeMs = held_whole(value.timeMs, 0, MAX_SOURCE_MS);
    if (!is_source_id(value.videoId) || timeMs === null) return null;
    const crop = read_crop(value.crop);
    return {
      kind: 'frame',
      videoId: value.videoId,
      timeMs,
      ...(value.raw === true ? { raw: true as const } : {}),
      ...(crop === null ? {} : { crop }),
      ...extras,
    };
  }
  if (value.kind === 'guide') {
    const width = guide_side(value.width);
    const height = guide_side(value.height);
    if (!is_source_id(value.sopId) || !is_asset_id(value.assetId) || width === null || height === null) return null;
    return { kind: 'guide', sopId: value.sopId, assetId: value.assetId, width, height, ...extras };
  }
  return null;
}

/** The size a pending image is laid out at: a full-HD frame, or the guide image's own size. */
export function pending_size(pending: PendingSource): { readonly width: number; readonly height: number } {
  return pending.kind === 'frame' ? FRAME_SIZE : { width: pending.width, height: pending.height };
}

function read_callouts(value: unknown, width: number, height: number, ids: ArticleIdBook): ImageCallout[] {
  if (!Array.isArray(value)) return [];
  const kept: ImageCallout[] = [];
  for (const entry of value.slice(0, article_limits.callouts)) {
    if (!is_record(entry)) continue;
    const n = held_whole(entry.n, 1, 99);
    const x = held_whole(entry.x, 0, width);
    const y = held_whole(entry.y, 0, height);
    if (entry.id === undefined || n === null || x === null || y === null) continue;
    kept.push({ id: ids.id(entry.id, 'callout'), n, x, y });
  }
  return kept;
}

function read_pending_image(value: Record<string, unknown>, pending: PendingSource, ids: ArticleIdBook): PendingImage {
  const alt = single_line_text(value.alt, article_limits.alt);
  return {
    imageId: ids.image_id(value.imageId),
    assetId: '',
    ...pending_size(pending),
    viewMode: value.viewMode === 'full' ? 'full' : 'auto',
    pending,
    ...(alt === '' ? {} : { alt }),
    ...(is_moment_id(value.momentId) ? { momentId: value.momentId } : {}),
  };
}

/** A step's or figure's image, or null when it is neither a rendered nor a usable pending image. */
export function read_article_image(value: unknown, ids: ArticleIdBook): ArticleImage | null {
  if (!is_record(value)) return null;
  const guide = read_guide_image(value);
  if (guide === null) {
    const pending = read_pending_source(value.pending);
    return pending === null ? null : read_pending_image(value, pending, ids);
  }
  const { alt: _guideAlt, ...image } = guide;
  const alt = single_line_text(value.alt, article_limits.alt);
  const frameMs = held_whole(value.frameMs, 0, MAX_SOURCE_MS);
  const callouts = read_callouts(value.callouts, image.width, image.height, ids);
  const rendered: RenderedImage = {
    ...image,
    imageId: ids.image_id(value.imageId),
    ...(alt === '' ? {} : { alt }),
    ...(is_moment_id(value.momentId) ? { momentId: value.momentId } : {}),
    ...(frameMs === null ? {} : { frameMs }),
    ...(callouts.length === 0 ? {} : { callouts }),
  };
  return rendered;
}
