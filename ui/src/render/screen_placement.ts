import type { Rect } from '../common/frame_paint';
import { apply_crop, fit_rect, screen_rect } from '../edit_model/look/frame_geometry';
import type { CameraPictureLayout } from './camera_layer';
import { at_1080p } from './frame_geometry';
import type { FrameGeometry, RenderInput } from './render_types';

/** A rectangle with rounded corners (radius 0: square), in pixels of the output frame. */
export interface RoundedClip extends Rect {
  readonly radius: number;
}

/**
 * Where the base layer shows the screen picture, as a drawer that is not a canvas places it: the
 * whole picture drawn into `picture`, visible only where every clip covers.
 */
export interface ScreenPlacement {
  readonly picture: Rect;
  readonly clips: readonly RoundedClip[];
  /** Flipped left to right about the middle of `picture`. */
  readonly mirrored?: boolean;
}

/**
 * The camera's picture of `size` as the camera layer draws it: its source part filling the
 * destination, in the layer's shape, mirrored as asked.
 */
export function camera_placement(placed: CameraPictureLayout, size: { readonly width: number; readonly height: number }): ScreenPlacement {
  const { destination, source } = placed;
  const kx = destination.width / source.width;
  const ky = destination.height / source.height;
  return {
    picture: { x: destination.x - source.x * kx, y: destination.y - source.y * ky, width: size.width * kx, height: size.height * ky },
    clips: [{ ...destination, radius: placed.radius }],
    ...(placed.mirror ? { mirrored: true } : {}),
  };
}

/**
 * The base layer's screen picture of `size` laid out as `draw_base_layer` draws it: placed, cropped,
 * zoomed and panned, inside the frame style's or split's clip. Null while the screen fades (a
 * camera layout), which only a canvas draws.
 */
export function screen_placement(input: RenderInput, geometry: FrameGeometry, size: { readonly width: number; readonly height: number }): ScreenPlacement | null {
  const { width, height, screen, frame, clip, zoom } = geometry;
  if (!(geometry.screenOpacity >= 0.999) || !(size.width > 0 && size.height > 0)) return null;
  const zoomed = zoom.scale !== 1 || geometry.fill;
  const scale = zoomed ? zoom.scale : 1;
  const dx = zoomed ? zoom.translateX : 0;
  const dy = zoomed ? zoom.translateY : 0;
  const on_frame = (rect: Rect): Rect => ({ x: dx + scale * rect.x, y: dy + scale * rect.y, width: scale * rect.width, height: scale * rect.height });
  const placed = screen_rect(fit_rect(size.width / size.height, width, height), width, height, screen.x, screen.y, screen.scale);
  const visible = on_frame(apply_crop(placed, input.state.crop));
  const clips: RoundedClip[] = [];
  if (clip !== null) clips.push({ ...clip, radius: geometry.screenRadius });
  if (frame !== null) {
    clips.push({ ...visible, radius: (geometry.fill ? 0 : frame.radius) * scale });
  } else {
    clips.push({ ...visible, radius: 0 });
    const radius = at_1080p(input.state.screen.cornerRadius, Math.min(width, height));
    if (radius > 0) clips.push({ ...on_frame(placed), radius: radius * scale });
  }
  return { picture: on_frame(placed), clips };
}

/** Whether the placement shows the picture over every pixel of the frame, leaving nothing beneath in sight. */
export function covers_frame(placement: ScreenPlacement, width: number, height: number): boolean {
  const covers = (rect: Rect, radius: number) =>
    rect.x + radius <= 0 && rect.y + radius <= 0 && rect.x + rect.width - radius >= width && rect.y + rect.height - radius >= height;
  return covers(placement.picture, 0) && placement.clips.every((clip) => covers(clip, clip.radius));
}
