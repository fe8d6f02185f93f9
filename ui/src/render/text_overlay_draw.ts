import { rounded_rect_path, type Rect } from '../common/frame_paint';
import type { TextOverlay } from '../edit_model/state/edit_state_types';
import { centred_inside } from '../edit_model/look/frame_geometry';
import { NEUTRAL_ANIMATION, text_animation_state, type AnimationState } from '../edit_model/overlays/overlay_animation';
import type { LayerBitmaps } from './layer_bitmaps';
import { TEXT_FONT_STACKS } from '../edit_model/look/text_presets';
import { canvas_measure, wrap_text } from './text_wrap';

const MAX_LINES = 8;
const PLAIN_FONT = 'ui-sans-serif, system-ui, -apple-system, sans-serif';

/** Characters of each line that a typewriter budget shows; a break between lines counts as one. */
export function revealed_lines(lines: readonly string[], budget: number | null): string[] {
  if (budget === null) return [...lines];
  let left = budget;
  return lines.map((line) => {
    const characters = [...line];
    const shown = characters.slice(0, Math.max(0, left)).join('');
    left -= characters.length + 1;
    return shown;
  });
}

interface TextLayout {
  readonly lines: readonly string[];
  readonly widths: readonly number[];
  readonly lineHeight: number;
  readonly boxWidth: number;
  readonly boxHeight: number;
  /** The centre of the box. */
  readonly x: number;
  readonly y: number;
}

/** Sets the overlay's font on the context and lays its lines and box out. */
function layout_text_overlay(context: CanvasRenderingContext2D, item: TextOverlay, width: number, height: number, size: number, aspect_set: boolean): TextLayout {
  context.font = item.style !== undefined ? `${item.style.weight} ${size}px ${TEXT_FONT_STACKS[item.style.font]}` : `600 ${size}px ${PLAIN_FONT}`;
  const lines = wrap_text(canvas_measure(context), item.text, 0.8 * width, MAX_LINES);
  const widths = lines.map((line) => context.measureText(line).width);
  const lineHeight = 1.18 * size;
  const padX = 0.36 * size;
  const padY = 0.22 * size;
  const boxWidth = Math.min(0.86 * width, Math.max(0, ...widths) + 2 * padX);
  const boxHeight = lines.length * lineHeight + 2 * padY;
  let x = item.x * width;
  let y = item.y * height;
  if (aspect_set) {
    x = centred_inside(x, boxWidth, width);
    y = centred_inside(y, boxHeight, height);
  }
  return { lines, widths, lineHeight, boxWidth, boxHeight, x, y };
}

/** Where a text at rest paints: its box or its widest line, with room for the shadow and outline. */
function text_bounds(context: CanvasRenderingContext2D, item: TextOverlay, width: number, height: number, size: number, aspect_set: boolean): Rect {
  context.save();
  const layout = layout_text_overlay(context, item, width, height, size, aspect_set);
  context.restore();
  const margin = 0.6 * size + (2 * (item.style?.outlineWidth ?? 0) * width) / 1280;
  const across = Math.max(layout.boxWidth, ...layout.widths) / 2 + margin;
  const down = layout.boxHeight / 2 + margin;
  return { x: layout.x - across, y: layout.y - down, width: 2 * across, height: 2 * down };
}

/** The box a text at rest shows in, in frame pixels: where the pointer selects it on a preview. */
export function text_overlay_box(context: CanvasRenderingContext2D, item: TextOverlay, width: number, height: number, aspect_set: boolean): Rect {
  const size = (item.fontSize * width) / 1280;
  context.save();
  const layout = layout_text_overlay(context, item, width, height, size > 0 ? size : 1, aspect_set);
  context.restore();
  return { x: layout.x - layout.boxWidth / 2, y: layout.y - layout.boxHeight / 2, width: layout.boxWidth, height: layout.boxHeight };
}

/** Draws a text overlay without a title template at source time `time`; at rest, through its bitmap. */
export function draw_text_overlay(
  context: CanvasRenderingContext2D,
  item: TextOverlay,
  width: number,
  height: number,
  time: number,
  aspect_set: boolean,
  bitmaps?: LayerBitmaps,
): void {
  const animation = text_animation_state(item, time);
  if (animation.opacity <= 0.001) return;
  const size = (item.fontSize * width) / 1280;
  if (!(size > 0)) return;
  const paint = (target: CanvasRenderingContext2D) => paint_text_overlay(target, item, width, height, size, animation, aspect_set);
  if (bitmaps === undefined || animation !== NEUTRAL_ANIMATION) paint(context);
  else bitmaps.draw(context, item, `${width}x${height}:${aspect_set}`, paint, () => text_bounds(context, item, width, height, size, aspect_set));
}

function paint_text_overlay(
  context: CanvasRenderingContext2D,
  item: TextOverlay,
  width: number,
  height: number,
  size: number,
  animation: AnimationState,
  aspect_set: boolean,
): void {
  context.save();
  const { lines, widths, lineHeight, boxWidth, boxHeight, ...centre } = layout_text_overlay(context, item, width, height, size, aspect_set);
  let { x, y } = centre;
  context.globalAlpha *= animation.opacity;
  x += animation.dx * width;
  y += animation.dy * height;
  if (animation.scale !== 1) {
    context.translate(x, y);
    context.scale(animation.scale, animation.scale);
    context.translate(-x, -y);
  }
  if (item.background !== 'transparent') {
    context.fillStyle = item.background;
    rounded_rect_path(context, { x: x - boxWidth / 2, y: y - boxHeight / 2, width: boxWidth, height: boxHeight }, 0.18 * size);
    context.fill();
  }
  const shown = revealed_lines(lines, animation.chars);
  const typing = animation.chars !== null;
  context.textAlign = typing ? 'left' : 'center';
  context.textBaseline = 'middle';
  context.lineJoin = 'round';
  const style = item.style;
  if (style?.shadow === true) {
    context.shadowColor = 'rgba(0, 0, 0, 0.55)';
    context.shadowBlur = 0.22 * size;
    context.shadowOffsetY = 0.06 * size;
  }
  const top = y - (lines.length * lineHeight) / 2;
  const place = (index: number) => ({ x: typing ? x - widths[index]! / 2 : x, y: top + (index + 0.5) * lineHeight });
  if (style?.outlineColor !== undefined && style.outlineWidth !== undefined && style.outlineWidth > 0) {
    context.strokeStyle = style.outlineColor;
    context.lineWidth = (2 * style.outlineWidth * width) / 1280;
    shown.forEach((line, index) => context.strokeText(line, place(index).x, place(index).y));
    context.shadowColor = 'transparent';
  }
  context.fillStyle = item.color;
  shown.forEach((line, index) => context.fillText(line, place(index).x, place(index).y));
  context.restore();
}
