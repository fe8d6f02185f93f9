import type { Point } from '../common/frame_paint';
import type { FrameGeometry } from './render_types';

type MappingGeometry = Pick<FrameGeometry, 'width' | 'height' | 'zoom' | 'focusRect'>;

const or_centre = (value: number) => (Number.isFinite(value) ? value : 0.5);

/** A point given as fractions of the screen recording, as fractions of the output frame. */
export function frame_point(geometry: MappingGeometry, point: Point): Point {
  const { zoom, focusRect, width, height } = geometry;
  return {
    x: (zoom.scale * (focusRect.x + or_centre(point.x) * focusRect.width) + zoom.translateX) / width,
    y: (zoom.scale * (focusRect.y + or_centre(point.y) * focusRect.height) + zoom.translateY) / height,
  };
}

/** A point of the output frame, as fractions of the screen recording, limited to the recording. */
export function source_point(geometry: MappingGeometry, point: Point): Point {
  const { zoom, focusRect, width, height } = geometry;
  const axis = (fraction: number, size: number, translate: number, start: number, length: number) => {
    const value = ((or_centre(fraction) * size - translate) / zoom.scale - start) / length;
    return Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0.5;
  };
  return {
    x: axis(point.x, width, zoom.translateX, focusRect.x, focusRect.width),
    y: axis(point.y, height, zoom.translateY, focusRect.y, focusRect.height),
  };
}
