import type { OverlayObject } from '../edit_model/state/edit_state_types';
import type { FrameImage } from '../edit_model/look/frame_style';
import { media_animation_state } from '../edit_model/overlays/overlay_animation';
import { draw_sticker, sticker_paint, STICKERS } from '../edit_model/overlays/stickers';
import { draw_picture } from './picture_draw';
import { quadratic_rect_path } from './shape_paths';
import { canvas_measure, wrap_text } from './text_wrap';

const SHAPE_TEXT_LINES = 7;
const SHAPE_FONT = 'ui-sans-serif, system-ui, sans-serif';

function fill_and_stroke(context: CanvasRenderingContext2D, object: OverlayObject, line: number): void {
  if (object.fill !== 'transparent') {
    context.fillStyle = object.fill;
    context.fill();
  }
  if (line > 0 && object.stroke !== 'transparent') {
    context.strokeStyle = object.stroke;
    context.lineWidth = line;
    context.stroke();
  }
}

function draw_shape_text(context: CanvasRenderingContext2D, object: OverlayObject, box: number, frame_width: number): void {
  if (object.text === undefined || object.text.trim() === '') return;
  const size = Math.max(10, ((object.fontSize ?? 32) * frame_width) / 1280);
  context.font = `700 ${size}px ${SHAPE_FONT}`;
  context.fillStyle = object.textColor ?? '#ffffff';
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  const lines = wrap_text(canvas_measure(context), object.text, 0.8 * box, SHAPE_TEXT_LINES);
  const lineHeight = 1.16 * size;
  const top = -(lines.length * lineHeight) / 2;
  lines.forEach((line, index) => context.fillText(line, 0, top + (index + 0.5) * lineHeight, 0.86 * box));
}

/** Draws a shape, callout, arrow, sticker or image object (not a media overlay) at `time`. */
export function draw_shape_object(
  context: CanvasRenderingContext2D,
  object: OverlayObject,
  width: number,
  height: number,
  time: number,
  graphics: ReadonlyMap<string, FrameImage>,
): void {
  const s = Math.max(2, object.width * width);
  const c = Math.max(2, object.height * height);
  const line = Math.max(0, (object.strokeWidth * Math.min(width, height)) / 1080);
  const animation = media_animation_state(object, time);
  if (object.opacity * animation.opacity <= 0.001) return;
  context.save();
  context.translate(object.x * width + animation.dx * width, object.y * height + animation.dy * height);
  if (animation.scale !== 1) context.scale(animation.scale, animation.scale);
  context.rotate((object.rotation * Math.PI) / 180);
  context.globalAlpha *= object.opacity * animation.opacity;
  context.lineJoin = 'round';
  context.lineCap = 'round';
  switch (object.kind) {
    case 'rectangle':
    case 'callout':
      quadratic_rect_path(context, { x: -s / 2, y: -c / 2, width: s, height: c }, Math.min(s, c) * 0.12);
      fill_and_stroke(context, object, line);
      if (object.kind === 'callout') {
        context.beginPath();
        context.moveTo(0.18 * s, c / 2 - line / 2);
        context.lineTo(0.38 * s, 0.72 * c);
        context.lineTo(0.42 * s, c / 2 - line / 2);
        context.closePath();
        fill_and_stroke(context, object, line);
      }
      draw_shape_text(context, object, s, width);
      break;
    case 'ellipse':
      context.beginPath();
      context.ellipse(0, 0, s / 2, c / 2, 0, 0, Math.PI * 2);
      fill_and_stroke(context, object, line);
      draw_shape_text(context, object, s, width);
      break;
    case 'arrow': {
      const head = Math.max(10, Math.min(0.24 * s, 0.65 * c));
      context.beginPath();
      context.moveTo(-s / 2, 0);
      context.lineTo(s / 2, 0);
      context.moveTo(s / 2 - head, -0.62 * head);
      context.lineTo(s / 2, 0);
      context.lineTo(s / 2 - head, 0.62 * head);
      context.lineWidth = Math.max(line, 0.006 * Math.min(width, height));
      context.strokeStyle = object.stroke === 'transparent' ? object.fill : object.stroke;
      context.stroke();
      break;
    }
    case 'sticker':
      if (object.sticker !== undefined && object.sticker in STICKERS) {
        draw_sticker(context, object.sticker, s, c, { ...sticker_paint(object.sticker, object), strokeWidth: line });
      }
      break;
    case 'image': {
      const image = object.assetId !== undefined ? graphics.get(object.assetId) : undefined;
      if (image !== undefined) draw_picture(context, image, -s / 2, -c / 2, s, c);
      break;
    }
    default:
      break;
  }
  context.restore();
}
