import { draw_frame_shadow, rounded_rect_path, type Rect } from '../common/frame_paint';
import { apply_crop, fit_rect, screen_rect } from '../edit_model/look/frame_geometry';
import { paint_frame_background } from '../edit_model/look/frame_style';
import { draw_camera_layer } from './camera_layer';
import { at_1080p } from './frame_geometry';
import { draw_picture_part, on_canvas } from './picture_draw';
import type { FrameGeometry, Picture, RenderInput, RenderSources } from './render_types';
import { picture_size, screen_picture, UNKNOWN_SCREEN_SIZE } from './source_facts';

const NO_GRAPHICS = new Map();

function clip_to(context: CanvasRenderingContext2D, rect: Rect, radius: number): void {
  rounded_rect_path(context, rect, radius);
  context.clip();
}

/** The screen picture fitted in the frame at its placement, cropped by clipping only. */
function draw_screen(context: CanvasRenderingContext2D, input: RenderInput, geometry: FrameGeometry, picture: Picture): void {
  const { width, height, screen, frame } = geometry;
  const { state } = input;
  const size = picture_size(picture, UNKNOWN_SCREEN_SIZE);
  const placed = screen_rect(fit_rect(size.width / size.height, width, height), width, height, screen.x, screen.y, screen.scale);
  const visible = apply_crop(placed, state.crop);
  context.save();
  // The crop's square edges come from drawing the visible part only; rounded corners need a clip.
  if (frame !== null) {
    const radius = geometry.fill ? 0 : frame.radius;
    if (geometry.clip === null) draw_frame_shadow(context, visible, radius, frame.shadow);
    if (radius > 0) clip_to(context, visible, radius);
  } else {
    const radius = at_1080p(state.screen.cornerRadius, Math.min(width, height));
    if (radius > 0) clip_to(context, placed, radius);
  }
  // Zoomed in, only what lands on the canvas is read.
  draw_picture_part(context, picture.image, placed, on_canvas(context, visible));
  context.restore();
}

/** The background, the screen placed, cropped, zoomed and panned, and the camera layer. */
export function draw_base_layer(
  context: CanvasRenderingContext2D,
  input: RenderInput,
  geometry: FrameGeometry,
  sources: RenderSources,
): void {
  const { width, height, frame, clip, zoom } = geometry;
  const style = input.state.frameStyle;
  context.save();
  if (style !== undefined) {
    paint_frame_background(context, style, width, height, sources.graphics ?? NO_GRAPHICS);
  } else {
    context.fillStyle = '#000000';
    context.fillRect(0, 0, width, height);
  }
  const picture = screen_picture(sources);
  if (geometry.screenOpacity > 0.001 && picture !== null) {
    context.save();
    context.globalAlpha *= geometry.screenOpacity;
    if (clip !== null) {
      draw_frame_shadow(context, clip, geometry.screenRadius, frame?.shadow ?? null);
      clip_to(context, clip, geometry.screenRadius);
    }
    if (zoom.scale !== 1 || geometry.fill) {
      context.translate(zoom.translateX, zoom.translateY);
      context.scale(zoom.scale, zoom.scale);
    }
    draw_screen(context, input, geometry, picture);
    context.restore();
  }
  if (sources.screen && sources.camera) {
    draw_camera_layer(context, sources.camera, geometry.camera, width, height, geometry.layoutFrame, sources.cutout, frame?.shadow ?? null);
  }
  context.restore();
}
