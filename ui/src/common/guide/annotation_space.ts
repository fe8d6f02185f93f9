import { is_record } from './capture_event';
import type { GuidePoint, GuideRect } from './guide_types';

// The screenshot editor's document stores a crop and a resize; a point of the original picture
// lands in the rendering by both. Only these two keys are read here.
interface Space {
  readonly crop: GuideRect;
  readonly scaleX: number;
  readonly scaleY: number;
  readonly width: number;
  readonly height: number;
}

function space_of(document: unknown, width: number, height: number): Space {
  const crop =
    is_record(document) && is_record(document.crop)
      ? (document.crop as unknown as GuideRect)
      : { x: 0, y: 0, width, height };
  const resize = is_record(document) && is_record(document.resize) ? (document.resize as { width: number; height: number }) : null;
  const outWidth = resize?.width ?? crop.width;
  const outHeight = resize?.height ?? crop.height;
  return { crop, scaleX: outWidth / crop.width, scaleY: outHeight / crop.height, width: outWidth, height: outHeight };
}

/** Maps points and rectangles of one rendering of a picture into another rendering of it. */
export interface SpaceMapping {
  point(point: GuidePoint): GuidePoint | null;
  rect(rect: GuideRect): GuideRect | null;
}

/**
 * From the rendering of `before` (none: the picture itself, `width` × `height`) into that of
 * `after`; what falls outside the new rendering is none, and rectangles are clipped to it.
 */
export function annotation_space_mapping(before: unknown, after: unknown, width: number, height: number): SpaceMapping {
  const from = space_of(before, width, height);
  const to = space_of(after, width, height);
  const convert = (x: number, y: number) => {
    const originalX = x / from.scaleX + from.crop.x;
    const originalY = y / from.scaleY + from.crop.y;
    return { x: (originalX - to.crop.x) * to.scaleX, y: (originalY - to.crop.y) * to.scaleY };
  };
  return {
    point(point) {
      const p = convert(point.x, point.y);
      return p.x < 0 || p.y < 0 || p.x > to.width || p.y > to.height ? null : p;
    },
    rect(rect) {
      const a = convert(rect.x, rect.y);
      const b = convert(rect.x + rect.width, rect.y + rect.height);
      const left = Math.max(0, a.x);
      const top = Math.max(0, a.y);
      const right = Math.min(to.width, b.x);
      const bottom = Math.min(to.height, b.y);
      return right - left < 1 || bottom - top < 1 ? null : { x: left, y: top, width: right - left, height: bottom - top };
    },
  };
}
