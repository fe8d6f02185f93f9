import type { Rect } from '../../common/frame_paint';
import type { OutputAspect } from '../../edit_model/state/edit_state_types';
import type { LayerBitmaps } from '../layer_bitmaps';
import { quadratic_rect_path } from '../shape_paths';
import { canvas_measure } from '../text_wrap';
import { caption_font, caption_layout } from './caption_layout';
import type { CaptionOverlay } from './caption_types';
import { current_word, is_word_animating, word_colour, word_state } from './caption_word_state';

/**
 * Draws one caption chunk at source time `time`, word by word in its look; with `bitmaps`, while no
 * word animates, copied from the chunk's bitmap.
 */
export function draw_caption_overlay(
  context: CanvasRenderingContext2D,
  overlay: CaptionOverlay,
  width: number,
  height: number,
  time: number,
  aspect: OutputAspect | null | undefined,
  bitmaps?: LayerBitmaps,
): void {
  if (overlay.caption.words.length === 0) return;
  const paint = (target: CanvasRenderingContext2D) => paint_caption(target, overlay, width, height, time, aspect);
  if (bitmaps === undefined) {
    paint(context);
    return;
  }
  const frame_key = caption_frame_key(overlay, time);
  const key = frame_key === null ? null : `${frame_key}:${width}x${height}:${aspect ?? ''}`;
  bitmaps.draw(context, overlay, key, paint, () => caption_bounds_at(context, overlay, width, height, time, aspect));
}

/** Where a chunk paints at `time`: its box and every word with its pill, lift and scale. */
function caption_bounds_at(
  context: CanvasRenderingContext2D,
  overlay: CaptionOverlay,
  width: number,
  height: number,
  time: number,
  aspect: OutputAspect | null | undefined,
): Rect {
  const { look, words } = overlay.caption;
  context.save();
  context.font = caption_font(look, width, height).font;
  const layout = caption_layout(look, words, width, height, aspect, canvas_measure(context));
  context.restore();
  const p = layout.fontSize;
  let left = layout.box.x;
  let top = layout.box.y;
  let right = layout.box.x + layout.box.width;
  let bottom = layout.box.y + layout.box.height;
  for (const word of layout.words) {
    const state = word_state(look, words, word.index, time);
    const y = word.y - state.lift * p;
    const across = (word.width / 2 + 0.18 * p) * state.scale;
    const down = 0.62 * p * state.scale;
    left = Math.min(left, word.x - across);
    right = Math.max(right, word.x + across);
    top = Math.min(top, y - down);
    bottom = Math.max(bottom, y + down);
  }
  // Glyphs reaching past their line, the outline and the shadow.
  const margin = 0.5 * p + (2 * (look.outlineWidth ?? 0) * Math.min(width, height)) / 720;
  return { x: left - margin, y: top - margin, width: right - left + 2 * margin, height: bottom - top + 2 * margin };
}

function paint_caption(
  context: CanvasRenderingContext2D,
  overlay: CaptionOverlay,
  width: number,
  height: number,
  time: number,
  aspect: OutputAspect | null | undefined,
): void {
  const { look, words } = overlay.caption;
  context.save();
  context.font = caption_font(look, width, height).font;
  const layout = caption_layout(look, words, width, height, aspect, canvas_measure(context));
  const p = layout.fontSize;
  if (look.backgroundColor !== 'transparent') {
    quadratic_rect_path(context, layout.box, 0.24 * p);
    context.fillStyle = look.backgroundColor;
    context.fill();
  }
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  context.lineJoin = 'round';
  for (const word of layout.words) {
    const state = word_state(look, words, word.index, time);
    if (state.opacity <= 0.001) continue;
    context.save();
    context.globalAlpha *= state.opacity;
    const y = word.y - state.lift * p;
    if (state.scale !== 1) {
      context.translate(word.x, y);
      context.scale(state.scale, state.scale);
      context.translate(-word.x, -y);
    }
    if (state.pill > 0.001) {
      context.save();
      context.globalAlpha *= state.pill;
      context.fillStyle = look.highlightColor;
      const pill = { x: word.x - word.width / 2 - 0.18 * p, y: y - 0.62 * p, width: word.width + 0.36 * p, height: 1.24 * p };
      quadratic_rect_path(context, pill, 0.3 * p);
      context.fill();
      context.restore();
    }
    if (look.shadow) {
      context.shadowColor = 'rgba(0, 0, 0, 0.6)';
      context.shadowBlur = 0.18 * p;
      context.shadowOffsetY = 0.06 * p;
    }
    if (look.outlineColor !== undefined && look.outlineWidth !== undefined && state.pill <= 0.5) {
      context.strokeStyle = look.outlineColor;
      context.lineWidth = (2 * look.outlineWidth * Math.min(width, height)) / 720;
      context.strokeText(word.text, word.x, y);
      context.shadowColor = 'transparent';
    }
    context.fillStyle = word_colour(look, state);
    context.fillText(word.text, word.x, y);
    if (look.preset === 'karaoke' && state.sweep > 0 && state.sweep < 1) {
      context.shadowColor = 'transparent';
      context.beginPath();
      context.rect(word.x - word.width / 2, y - p, word.width * state.sweep, 2 * p);
      context.clip();
      context.fillStyle = look.highlightColor;
      context.fillText(word.text, word.x, y);
    }
    context.restore();
  }
  context.restore();
}

/**
 * What the preview compares to know whether a caption must be drawn again: the chunk and its
 * current word while nothing animates; null while a word animates (every frame differs).
 */
export function caption_frame_key(overlay: CaptionOverlay, time: number): string | null {
  const { look, words } = overlay.caption;
  if (is_word_animating(look, words, time)) return null;
  return `${overlay.id}:${current_word(words, time)}`;
}
