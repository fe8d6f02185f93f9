import { crop_rect, fit_aspect_rect } from '../model/document_operations';
import type { Rect, ScreenshotDocument, Size } from '../model/document_types';
import { aspect_ratio, type CropAspect } from '../model/vocabulary';

/** Crop mode's state: the crop being shaped, its shape, the output size and whether that follows the crop's proportions. */
export interface CropSession {
  readonly rect: Rect;
  readonly aspect: CropAspect;
  readonly output: Size | null;
  readonly locked: boolean;
}

export function start_crop(document: ScreenshotDocument): CropSession {
  return { rect: crop_rect(document), aspect: 'free', output: document.resize, locked: true };
}

const whole = (document: ScreenshotDocument): Rect => ({ x: 0, y: 0, width: document.width, height: document.height });

export function crop_ratio(session: CropSession): number | null {
  return aspect_ratio(session.aspect);
}

/** Choosing a shape fits the crop to it and lets the output follow the crop again. */
export function choose_crop_aspect(session: CropSession, aspect: CropAspect, document: ScreenshotDocument): CropSession {
  const ratio = aspect_ratio(aspect);
  const rect = ratio === null ? session.rect : fit_aspect_rect(whole(document), ratio, session.rect);
  return { ...session, aspect, rect, output: null };
}

/** A typed crop side (at most the picture's), the other from the shape, about the same centre, inside the picture. */
export function type_crop_side(session: CropSession, side: 'width' | 'height', value: number, document: ScreenshotDocument): CropSession {
  const ratio = crop_ratio(session);
  let width = session.rect.width;
  let height = session.rect.height;
  if (side === 'width') {
    width = Math.min(value, document.width);
    if (ratio !== null) height = Math.min(document.height, width / ratio);
  } else {
    height = Math.min(value, document.height);
    if (ratio !== null) width = Math.min(document.width, height * ratio);
  }
  const centre_x = session.rect.x + session.rect.width / 2;
  const centre_y = session.rect.y + session.rect.height / 2;
  const x = Math.min(Math.max(0, centre_x - width / 2), document.width - width);
  const y = Math.min(Math.max(0, centre_y - height / 2), document.height - height);
  return { ...session, rect: { x, y, width, height }, output: null };
}

/** A typed output side; with the lock on, the other follows the crop's proportions. */
export function type_output_side(session: CropSession, side: 'width' | 'height', value: number): CropSession {
  const current = session.output ?? { width: Math.round(session.rect.width), height: Math.round(session.rect.height) };
  if (!session.locked) return { ...session, output: { ...current, [side]: value } };
  const proportion = session.rect.width / session.rect.height;
  return {
    ...session,
    output:
      side === 'width'
        ? { width: value, height: Math.max(1, Math.round(value / proportion)) }
        : { width: Math.max(1, Math.round(value * proportion)), height: value },
  };
}

/** A drag of the crop: a locked output size gives way, so the output follows the crop. */
export function drag_crop(session: CropSession, rect: Rect): CropSession {
  return { ...session, rect, output: session.locked ? null : session.output };
}

/**
 * The crop as Apply takes it: whole pixels of the size the crop bar shows (each value rounded, so a
 * square stays square), moved back inside the picture when rounding pushed it past an edge.
 */
export function applied_crop(session: CropSession, document: ScreenshotDocument): Rect {
  const width = Math.min(Math.max(1, Math.round(session.rect.width)), document.width);
  const height = Math.min(Math.max(1, Math.round(session.rect.height)), document.height);
  return {
    x: Math.min(Math.max(0, Math.round(session.rect.x)), document.width - width),
    y: Math.min(Math.max(0, Math.round(session.rect.y)), document.height - height),
    width,
    height,
  };
}

export function reset_crop(session: CropSession, document: ScreenshotDocument): CropSession {
  return { ...session, aspect: 'free', output: null, rect: whole(document) };
}
