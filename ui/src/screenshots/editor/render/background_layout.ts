import { type FrameShadow, frame_shadow } from '../../../common/frame_paint';
import { crop_rect, output_size } from '../model/document_operations';
import type { Rect, ScreenshotDocument } from '../model/document_types';
import { aspect_ratio } from '../model/vocabulary';
import type { EdgeAnalysis } from './edge_analysis';

/** Where everything of the final image goes, in output pixels. */
export interface BackgroundLayout {
  readonly width: number;
  readonly height: number;
  /** The picture's card: the picture with its inset band and balancing margins. */
  readonly card: Rect;
  /** Where the picture itself goes. */
  readonly image: Rect;
  readonly radius: number;
  readonly shadow: FrameShadow | null;
  /** What fills the card behind the picture; none when the card is the picture. */
  readonly insetColor: string | null;
}

const WHITE = '#ffffff';

interface Margins {
  readonly left: number;
  readonly top: number;
  readonly right: number;
  readonly bottom: number;
}

const NO_MARGINS: Margins = { left: 0, top: 0, right: 0, bottom: 0 };

/** The extra margins that centre the picture's content in its card, in output pixels. */
function balancing_margins(document: ScreenshotDocument, analysis: EdgeAnalysis | null, output: { width: number; height: number }): Margins {
  if (analysis === null || analysis.content === null || analysis.width <= 0 || analysis.height <= 0) return NO_MARGINS;
  const crop = crop_rect(document);
  const sx = document.width / analysis.width;
  const sy = document.height / analysis.height;
  const content = analysis.content;
  const left = Math.max(content.x * sx, crop.x);
  const top = Math.max(content.y * sy, crop.y);
  const right = Math.min((content.x + content.width) * sx, crop.x + crop.width);
  const bottom = Math.min((content.y + content.height) * sy, crop.y + crop.height);
  if (right <= left || bottom <= top) return NO_MARGINS;
  const kx = output.width / crop.width;
  const ky = output.height / crop.height;
  const empty = {
    left: (left - crop.x) * kx,
    top: (top - crop.y) * ky,
    right: (crop.x + crop.width - right) * kx,
    bottom: (crop.y + crop.height - bottom) * ky,
  };
  const e = Math.round(empty.right - empty.left);
  const f = Math.round(empty.bottom - empty.top);
  return { left: Math.max(0, e), right: Math.max(0, -e), top: Math.max(0, f), bottom: Math.max(0, -f) };
}

export function background_layout(document: ScreenshotDocument, analysis: EdgeAnalysis | null): BackgroundLayout {
  const size = output_size(document);
  const w = Math.max(1, Math.round(size.width));
  const h = Math.max(1, Math.round(size.height));
  const background = document.background;
  if (background === null) {
    const whole = { x: 0, y: 0, width: w, height: h };
    return { width: w, height: h, card: whole, image: whole, radius: 0, shadow: null, insetColor: null };
  }
  const a = Math.min(w, h);
  const o = Math.round(background.inset * a);
  const extra = background.autoBalance ? balancing_margins(document, analysis, { width: w, height: h }) : NO_MARGINS;
  const card_width = w + 2 * o + extra.left + extra.right;
  const card_height = h + 2 * o + extra.top + extra.bottom;
  const p = Math.round(background.padding * a);
  let width = card_width + 2 * p;
  let height = card_height + 2 * p;
  const ratio = aspect_ratio(background.aspect);
  if (ratio !== null) {
    if (width / height > ratio) height = Math.round(width / ratio);
    else width = Math.round(height * ratio);
  }
  const card = { x: Math.round((width - card_width) / 2), y: Math.round((height - card_height) / 2), width: card_width, height: card_height };
  const has_band = o > 0 || extra.left !== 0 || extra.right !== 0 || extra.top !== 0 || extra.bottom !== 0;
  return {
    width,
    height,
    card,
    image: { x: card.x + o + extra.left, y: card.y + o + extra.top, width: w, height: h },
    radius: Math.min(card_width / 2, card_height / 2, background.radius * Math.min(3, Math.max(0.5, a / 1080))),
    shadow: frame_shadow(background.shadow, card_width, card_height),
    insetColor: has_band ? (analysis?.edgeColor ?? WHITE) : null,
  };
}
