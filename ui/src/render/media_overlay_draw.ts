import { draw_shadow_only, rounded_rect_path } from '../common/frame_paint';
import type { OverlayObject } from '../edit_model/state/edit_state_types';
import { media_time } from '../edit_model/overlays/media_timing';
import { media_animation_state } from '../edit_model/overlays/overlay_animation';
import type { MediaSource } from './media/media_source_types';
import { draw_picture } from './picture_draw';

export const MEDIA_KINDS: readonly string[] = ['image', 'gif', 'video'];

/** Whether an object is drawn from a media source rather than as a shape. */
export function is_media_object(object: OverlayObject): boolean {
  return MEDIA_KINDS.includes(object.kind) && object.mediaId !== undefined;
}

/** The source of a media overlay: its own clip's first, else the one its media shares. */
export function media_source_of(object: Pick<OverlayObject, 'id' | 'mediaId'>, media: ReadonlyMap<string, MediaSource>): MediaSource | null {
  return media.get(`item:${object.id}`) ?? (object.mediaId !== undefined ? media.get(object.mediaId) : undefined) ?? null;
}

/** Draws a picture, GIF or video overlay at source time `time`; nothing without a source or frame. */
export function draw_media_object(
  context: CanvasRenderingContext2D,
  object: OverlayObject,
  width: number,
  height: number,
  time: number,
  media: ReadonlyMap<string, MediaSource>,
): void {
  const source = media_source_of(object, media);
  if (source === null) return;
  const at = object.kind === 'image' ? 0 : media_time(object, time, source.durationMs);
  if (at === null) return;
  const picture = source.frameAt(at);
  if (picture === null) return;
  const animation = media_animation_state(object, time);
  const opacity = object.opacity * animation.opacity;
  if (opacity <= 0.001) return;
  const u = Math.max(2, object.width * width);
  const d = Math.max(2, object.height * height);
  const unit = Math.min(width, height) / 1080;
  const radius = (object.cornerRadius ?? 0) * Math.min(u, d);
  const crop = object.crop ?? { top: 0, right: 0, bottom: 0, left: 0 };
  const sourceWidth = Math.max(1, source.width);
  const sourceHeight = Math.max(1, source.height);
  const sx = crop.left * sourceWidth;
  const sy = crop.top * sourceHeight;
  const sw = Math.max(1, sourceWidth * (1 - crop.left - crop.right));
  const sh = Math.max(1, sourceHeight * (1 - crop.top - crop.bottom));
  const box = { x: -u / 2, y: -d / 2, width: u, height: d };

  context.save();
  context.translate(object.x * width + animation.dx * width, object.y * height + animation.dy * height);
  context.rotate((object.rotation * Math.PI) / 180);
  if (animation.scale !== 1) context.scale(animation.scale, animation.scale);
  context.globalAlpha *= opacity;
  const shadow = object.shadow;
  if (shadow !== undefined && (shadow.blur > 0 || shadow.offsetY !== 0)) {
    draw_shadow_only(context, box, radius, { color: shadow.color, blur: shadow.blur * unit, offsetY: shadow.offsetY * unit });
  }
  context.save();
  rounded_rect_path(context, box, radius);
  context.clip();
  draw_picture(context, picture, sx, sy, sw, sh, box.x, box.y, box.width, box.height);
  context.restore();
  const stroke = object.strokeWidth * unit;
  if (stroke > 0.01 && object.stroke !== 'transparent') {
    const inset = stroke / 2;
    rounded_rect_path(context, { x: box.x + inset, y: box.y + inset, width: u - stroke, height: d - stroke }, Math.max(0, radius - inset));
    context.lineWidth = stroke;
    context.strokeStyle = object.stroke;
    context.stroke();
  }
  context.restore();
}
