import type { GuideHighlight, GuideImage, GuidePoint, GuideRect, GuideSettings } from './guide_types';
import { DEFAULT_HIGHLIGHT } from './guide_types';

const AUTO_SCALE = 2;
const AUTO_MIN_WIDTH = 1100;
const AUTO_PADDING = 0.12;

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

/**
 * The part of a wide screenshot that "auto" shows: a crop of the image's aspect ratio at half its
 * width, grown to hold the target with 12 % padding, centred on it and kept inside the image.
 * The whole image when there is no target, the image is under 1100 px wide, or the crop would
 * not be smaller than the image.
 */
export function auto_view_rect(width: number, height: number, target: GuideRect | null): GuideRect {
  const whole = { x: 0, y: 0, width, height };
  if (target === null || width < AUTO_MIN_WIDTH) return whole;
  const scale = clamp(AUTO_SCALE, 1, 6);
  const padding = clamp(AUTO_PADDING, 0, 0.4);
  const aspect = height / width;
  const needed = Math.max(target.width * (1 + 2 * padding), (target.height * (1 + 2 * padding)) / aspect);
  const cropWidth = Math.max(width / scale, needed);
  const cropHeight = cropWidth * aspect;
  if (cropWidth >= width || cropHeight >= height) return whole;
  const centreX = target.x + target.width / 2;
  const centreY = target.y + target.height / 2;
  const x = clamp(centreX - cropWidth / 2, 0, width - cropWidth);
  const y = clamp(centreY - cropHeight / 2, 0, height - cropHeight);
  return { x: Math.round(x), y: Math.round(y), width: Math.round(cropWidth), height: Math.round(cropHeight) };
}

/** The part of a step image that is shown, by its view mode. */
export function step_view_rect(image: GuideImage, target: GuideRect | null): GuideRect {
  if (image.viewMode === 'custom' && image.view !== undefined) return image.view;
  if (image.viewMode === 'full') return { x: 0, y: 0, width: image.width, height: image.height };
  const point = image.click;
  return auto_view_rect(image.width, image.height, target ?? (point === undefined ? null : { ...point, width: 0, height: 0 }));
}

export type HighlightShape =
  | { readonly kind: 'rect'; readonly cx: number; readonly cy: number; readonly rx: number; readonly ry: number; readonly radius: number; readonly stroke: number; readonly color: string; readonly style: GuideHighlight['style'] }
  | { readonly kind: 'ellipse'; readonly cx: number; readonly cy: number; readonly rx: number; readonly ry: number; readonly stroke: number; readonly color: string; readonly style: GuideHighlight['style'] }
  | { readonly kind: 'circle'; readonly cx: number; readonly cy: number; readonly r: number; readonly stroke: number; readonly color: string; readonly style: GuideHighlight['style'] };

/** Where the highlight of a step goes on its shown image, or null for none. */
export function highlight_shape(
  image: GuideImage,
  shownWidth: number,
  target: GuideRect | null,
  click: GuidePoint | null,
  settings?: GuideSettings,
): HighlightShape | null {
  const highlight = image.highlight ?? settings?.highlight ?? DEFAULT_HIGHLIGHT;
  if (highlight.style === 'none') return null;
  const stroke = Math.max(2, Math.round(shownWidth / 320));
  const paint = { stroke, color: highlight.color, style: highlight.style };
  if (target !== null && target.width > 0 && target.height > 0 && target.width < shownWidth * 0.8) {
    const margin = Math.max(6, 3 * stroke);
    const cx = target.x + target.width / 2;
    const cy = target.y + target.height / 2;
    if (target.width > 4 * target.height) {
      const m = margin * 0.75;
      const radius = Math.min(target.height / 2 + margin, Math.max(6, 4 * stroke));
      return { kind: 'rect', cx, cy, rx: target.width / 2 + m, ry: target.height / 2 + m, radius, ...paint };
    }
    return { kind: 'ellipse', cx, cy, rx: target.width / 2 + margin, ry: target.height / 2 + margin, ...paint };
  }
  if (click !== null) return { kind: 'circle', cx: click.x, cy: click.y, r: Math.max(14, Math.round(shownWidth / 40)), ...paint };
  return null;
}
