import type { Crop, OverlayObject } from '../state/edit_state_types';
import { cut_code_points, round_to } from '../state/edit_values';

export const MEDIA_PLACEMENTS = [
  'center',
  'full',
  'pip-top-left',
  'pip-top-right',
  'pip-bottom-left',
  'pip-bottom-right',
  'top',
  'bottom',
] as const;
export type MediaPlacement = (typeof MEDIA_PLACEMENTS)[number];

export interface PlacedMedia {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly crop?: Crop;
}

const RELATIVE_SIZE: Readonly<Record<MediaPlacement, number>> = {
  center: 0.4,
  full: 1,
  top: 0.6,
  bottom: 0.6,
  'pip-top-left': 0.32,
  'pip-top-right': 0.32,
  'pip-bottom-left': 0.32,
  'pip-bottom-right': 0.32,
};
const MARGIN = 0.04;

function valid_aspect(value: number | null | undefined): number {
  return value !== null && value !== undefined && Number.isFinite(value) && value > 0 ? value : 16 / 9;
}

function cover_crop(media: number, frame: number): Crop | undefined {
  const wider = media > frame;
  const overflow = Math.min(0.45, round_to((1 - (wider ? frame / media : media / frame)) / 2, 4));
  if (overflow < 0.0005) return undefined;
  return wider ? { top: 0, right: overflow, bottom: 0, left: overflow } : { top: overflow, right: 0, bottom: overflow, left: 0 };
}

/** Where a new media overlay goes for a placement preset, as fractions of the frame. */
export function place_media(
  preset: MediaPlacement,
  media_aspect: number | null | undefined,
  frame_aspect: number | null | undefined,
  point?: { readonly x: number; readonly y: number } | null,
): PlacedMedia {
  const m = valid_aspect(media_aspect);
  const f = valid_aspect(frame_aspect);
  if (preset === 'full') {
    const crop = cover_crop(m, f);
    return { x: 0.5, y: 0.5, width: 1, height: 1, ...(crop !== undefined ? { crop } : {}) };
  }
  const s = RELATIVE_SIZE[preset];
  const t = Math.min(f, 1);
  const w = m >= 1 ? s * t : s * t * m;
  const h = m >= 1 ? w / m : s * t;
  let width = w / f;
  let height = h;
  const shrink = Math.min(1, 0.96 / Math.max(width, height));
  width = Math.max(0.02, round_to(width * shrink, 4));
  height = Math.max(0.02, round_to(height * shrink, 4));
  const left = preset === 'pip-top-left' || preset === 'pip-bottom-left';
  const right = preset === 'pip-top-right' || preset === 'pip-bottom-right';
  const top = preset === 'pip-top-left' || preset === 'pip-top-right' || preset === 'top';
  const bottom = preset === 'pip-bottom-left' || preset === 'pip-bottom-right' || preset === 'bottom';
  let x = left ? MARGIN + width / 2 : right ? 1 - MARGIN - width / 2 : 0.5;
  let y = top ? MARGIN + height / 2 : bottom ? 1 - MARGIN - height / 2 : 0.5;
  if (point !== null && point !== undefined) {
    x = Math.min(0.98, Math.max(0.02, point.x));
    y = Math.min(0.98, Math.max(0.02, point.y));
  }
  return { x: round_to(x, 4), y: round_to(y, 4), width, height };
}

/** How long a new media overlay lasts on the timeline. */
export function default_media_length(kind: string, media_duration_ms: number | null | undefined): number {
  if (kind === 'image' || media_duration_ms === null || media_duration_ms === undefined || !(media_duration_ms > 0)) return 4000;
  const rounded = Math.round(media_duration_ms);
  return kind === 'gif' ? Math.min(8000, Math.max(1000, rounded)) : Math.min(15000, Math.max(1000, rounded));
}

/** The name shown for a media overlay. */
export function default_media_name(object: Pick<OverlayObject, 'kind' | 'name'>): string {
  if (object.name !== undefined && object.name !== '') return cut_code_points(object.name, 60);
  return object.kind === 'gif' ? 'GIF' : object.kind === 'video' ? 'Video' : 'Picture';
}
