// The drawing pieces the title recipes share: panels, pills, stickers, fades, backgrounds.
import { draw_shadow_only, rounded_rect_path, type Rect } from '../../common/frame_paint';
import { mix_colors, rgba_text } from '../../edit_model/look/colour_operations';
import { draw_picture } from '../picture_draw';
import type { Picture } from '../render_types';
import { draw_lines, line_box, widest, type TextBlock, type TitleContext } from './title_context';
import type { FittedText } from './title_fit';

export interface CanvasShadow {
  readonly color: string;
  readonly blur: number;
  readonly offsetX?: number;
  readonly offsetY: number;
}

/** Fills a rounded rectangle, with a shadow under it when given. */
export function fill_rounded(context: CanvasRenderingContext2D, rect: Rect, radius: number, fill: string | CanvasGradient, shadow?: CanvasShadow): void {
  if (shadow !== undefined) draw_shadow_only(context, rect, radius, shadow);
  context.save();
  rounded_rect_path(context, rect, radius);
  context.fillStyle = fill;
  context.fill();
  context.restore();
}

export function fill_frame(tc: TitleContext, fill: string | CanvasGradient): void {
  tc.context.save();
  tc.context.fillStyle = fill;
  tc.context.fillRect(0, 0, tc.w, tc.h);
  tc.context.restore();
}

export function polygon(context: CanvasRenderingContext2D, points: readonly (readonly [number, number])[]): void {
  context.beginPath();
  points.forEach(([x, y], index) => (index === 0 ? context.moveTo(x, y) : context.lineTo(x, y)));
  context.closePath();
}

/** The safe point: the theme's inset from the top left. */
export function safe_point(tc: TitleContext): { x: number; y: number } {
  return { x: tc.w * tc.theme.safeArea.x, y: tc.h * tc.theme.safeArea.y };
}

/** Where lower thirds go: from the safe x, standing on the safe bottom, at most `max_units` wide. */
export function lower_third_area(tc: TitleContext, max_units = 720): { x: number; bottom: number; width: number } {
  const safe = safe_point(tc);
  return { x: safe.x, bottom: tc.h - safe.y, width: Math.min(tc.w - 2 * safe.x, max_units * tc.u) };
}

/** The width card text may take: the frame inside the safe x, at most `max_units`. */
export function card_width(tc: TitleContext, max_units: number): number {
  return Math.min(tc.w - 2 * safe_point(tc).x, max_units * tc.u);
}

/** The still scaled to cover a rectangle, centred, clipped to it with a corner radius. */
export function cover_picture(context: CanvasRenderingContext2D, picture: Picture | null | undefined, rect: Rect, radius = 0): void {
  if (picture === null || picture === undefined || !(picture.width > 0) || !(picture.height > 0)) return;
  const scale = Math.max(rect.width / picture.width, rect.height / picture.height);
  const width = picture.width * scale;
  const height = picture.height * scale;
  context.save();
  rounded_rect_path(context, rect, radius);
  context.clip();
  draw_picture(context, picture.image, rect.x + (rect.width - width) / 2, rect.y + (rect.height - height) / 2, width, height);
  context.restore();
}

/** A glass panel: soft shadow, tinted fill, a sheen over its top half and a light edge. */
export function glass_panel(tc: TitleContext, rect: Rect, radius: number, fill = tc.colors.panel): void {
  const { context, u } = tc;
  fill_rounded(context, rect, radius, fill, { color: 'rgba(0,0,0,0.3)', blur: 40 * u, offsetY: 14 * u });
  context.save();
  rounded_rect_path(context, rect, radius);
  context.clip();
  const sheen = context.createLinearGradient(0, rect.y, 0, rect.y + rect.height / 2);
  sheen.addColorStop(0, 'rgba(255,255,255,0.12)');
  sheen.addColorStop(1, 'rgba(255,255,255,0)');
  context.fillStyle = sheen;
  context.fillRect(rect.x, rect.y, rect.width, rect.height / 2);
  context.restore();
  context.save();
  rounded_rect_path(context, rect, radius);
  context.lineWidth = 1.5 * u;
  context.strokeStyle = 'rgba(255,255,255,0.28)';
  context.stroke();
  context.restore();
}

/** Lines each on its own solid block; answers the height of the stack. */
export function accent_blocks(tc: TitleContext, fitted: FittedText, x: number, top: number, line_height: number, fill: string, colour: string): number {
  const { context, u } = tc;
  const pad = 0.22 * fitted.size;
  const height = fitted.size * line_height;
  fitted.lines.forEach((line, index) => {
    const y = top + index * (height + 8 * u);
    context.font = fitted.font;
    const width = tc.measure(fitted.font, line) + 2 * pad;
    context.fillStyle = fill;
    context.fillRect(x, y, width, height);
    draw_lines(tc, { ...fitted, lines: [line] }, x + pad, y, line_height, colour, 'left');
  });
  return accent_stack_height(tc, fitted, line_height);
}

export function accent_stack_height(tc: TitleContext, fitted: FittedText, line_height: number): number {
  const n = fitted.lines.length;
  return n * fitted.size * line_height + Math.max(0, n - 1) * 8 * tc.u;
}

export const PROMPT = '› ';

/** The width of the prompt in a fitted text's font. */
export function prompt_width(tc: TitleContext, font: string): number {
  return tc.measure(font, PROMPT);
}

/** The subtitle lines of a prompt: "// " first, then an indent of three spaces (or "// " on every line). */
export function comment_lines(lines: readonly string[], every_line: boolean): string[] {
  return lines.map((line, index) => (index === 0 || every_line ? `// ${line}` : `   ${line}`));
}

/** A console prompt: "›" before the title, the title lines, and a block cursor after the last one. */
export function prompt_title(tc: TitleContext, fitted: FittedText, x: number, top: number): void {
  const { context } = tc;
  const lineHeight = tc.theme.type.lineHeight;
  const promptWidth = prompt_width(tc, fitted.font);
  draw_lines(tc, { ...fitted, lines: [PROMPT] }, x, top, lineHeight, tc.colors.accent, 'left');
  draw_lines(tc, fitted, x + promptWidth, top, lineHeight, tc.colors.text, 'left');
  const last = fitted.lines.length - 1;
  const box = line_box(fitted, lineHeight);
  const lastWidth = tc.measure(fitted.font, fitted.lines[last] ?? '');
  context.fillStyle = tc.colors.accent;
  context.fillRect(x + promptWidth + lastWidth + 0.18 * fitted.size, top + (last + 0.5) * box - 0.45 * fitted.size, 0.55 * fitted.size, 0.9 * fitted.size);
}

/** A fully rounded pill holding one line; `top` is its top edge. Answers its width. */
export function pill(tc: TitleContext, fitted: FittedText, line: string, x: number, top: number, fill: string, colour: string): number {
  const { context } = tc;
  const height = 1.7 * fitted.size;
  const width = tc.measure(fitted.font, line) + 1.2 * fitted.size;
  fill_rounded(context, { x, y: top, width, height }, height / 2, fill);
  context.font = fitted.font;
  context.fillStyle = colour;
  context.textAlign = 'left';
  context.textBaseline = 'middle';
  context.fillText(line, x + 0.6 * fitted.size, top + height / 2);
  return width;
}

export function pill_height(fitted: FittedText): number {
  return 1.7 * fitted.size;
}

/** The title on a tilted panel with an accent copy behind it, centred on (cx, cy). */
export function sticker(tc: TitleContext, fitted: FittedText, cx: number, cy: number, degrees: number, padding: number): void {
  const { context, u } = tc;
  const lineHeight = tc.theme.type.lineHeight;
  const width = widest(tc, fitted) + 2 * padding;
  const height = fitted.lines.length * line_box(fitted, lineHeight) + 2 * padding;
  const rect = { x: -width / 2, y: -height / 2, width, height };
  context.save();
  context.translate(cx, cy);
  context.rotate((degrees * Math.PI) / 180);
  fill_rounded(context, { ...rect, x: rect.x + 9 * u, y: rect.y + 11 * u }, 18 * u, tc.colors.accent);
  fill_rounded(context, rect, 18 * u, tc.colors.panel);
  rounded_rect_path(context, rect, 18 * u);
  context.lineWidth = 3 * u;
  context.strokeStyle = '#121217';
  context.stroke();
  draw_lines(tc, fitted, 0, rect.y + padding, lineHeight, tc.colors.text, 'center');
  context.restore();
}

/** A pill turned by a few degrees about its own centre. */
export function tilted_pill(tc: TitleContext, fitted: FittedText, cx: number, top: number, degrees: number, fill: string, colour: string): void {
  const { context } = tc;
  const line = fitted.lines[0] ?? '';
  const width = tc.measure(fitted.font, line) + 1.2 * fitted.size;
  const height = pill_height(fitted);
  context.save();
  context.translate(cx, top + height / 2);
  context.rotate((degrees * Math.PI) / 180);
  pill(tc, fitted, line, -width / 2, -height / 2, fill, colour);
  context.restore();
}

/** A darkening towards the bottom from above the title, optionally over a dimmed frame. */
export function fade(tc: TitleContext, title_top: number, from_above: number, dim: boolean): void {
  const { context, w, h } = tc;
  if (dim) fill_frame(tc, 'rgba(0,0,0,0.2)');
  const start = Math.max(0, title_top - from_above);
  const gradient = context.createLinearGradient(0, start, 0, h);
  const at = h > start ? Math.min(1, Math.max(0, (title_top - start) / (h - start))) : 0;
  gradient.addColorStop(0, 'rgba(0,0,0,0)');
  gradient.addColorStop(at, tc.colors.scrim);
  gradient.addColorStop(1, 'rgba(0,0,0,0.92)');
  context.fillStyle = gradient;
  context.fillRect(0, start, w, h - start);
}

const AURORA_CENTRES = [
  [0.18, 0.2],
  [0.88, 0.3],
  [0.5, 1.02],
] as const;

/** The aurora background: soft glows of the accent colours over the deep base, under the scrim. */
export function aurora_fields(tc: TitleContext): void {
  const { context, w, h, colors } = tc;
  fill_frame(tc, colors.background[0] ?? '#0b0920');
  const radius = 0.75 * Math.max(w, h);
  colors.background.slice(1).forEach((colour, index) => {
    const [fx, fy] = AURORA_CENTRES[index % AURORA_CENTRES.length]!;
    const glow = context.createRadialGradient(fx * w, fy * h, 0, fx * w, fy * h, radius);
    glow.addColorStop(0, rgba_text(colour, 0.7));
    glow.addColorStop(1, rgba_text(colour, 0));
    fill_frame(tc, glow);
  });
  fill_frame(tc, colors.scrim);
}

/** A soft glow of the accent from above the frame. */
export function glow(tc: TitleContext): void {
  const { context, w, h } = tc;
  const radius = 0.85 * Math.max(w, h);
  const gradient = context.createRadialGradient(w / 2, -0.15 * h, 0, w / 2, -0.15 * h, radius);
  gradient.addColorStop(0, rgba_text(tc.colors.accent, 0.35));
  gradient.addColorStop(1, rgba_text(tc.colors.accent, 0));
  fill_frame(tc, gradient);
}

/** A grid of small dots of the accent mixed towards white. */
export function dots(tc: TitleContext, spacing = 30, radius = 2.6): void {
  const { context, w, h, u } = tc;
  const step = spacing * u;
  context.save();
  context.fillStyle = rgba_text(mix_colors(tc.colors.accent, '#ffffff', 0.35), 0.45);
  context.beginPath();
  for (let y = step / 2; y < h; y += step) {
    for (let x = step / 2; x < w; x += step) {
      context.moveTo(x + radius * u, y);
      context.arc(x, y, radius * u, 0, Math.PI * 2);
    }
  }
  context.fill();
  context.restore();
}

/** The three window buttons on a title bar, and the hairline under it. */
export function traffic_lights(tc: TitleContext, window: Rect, bar_height: number): void {
  const { context, u } = tc;
  ['#ff5f57', '#febc2e', '#28c840'].forEach((colour, index) => {
    context.beginPath();
    context.arc(window.x + 22 * u + index * 20 * u, window.y + bar_height / 2, 6 * u, 0, Math.PI * 2);
    context.fillStyle = colour;
    context.fill();
  });
  context.fillStyle = 'rgba(255,255,255,0.08)';
  context.fillRect(window.x, window.y + bar_height - u, window.width, u);
}

/** A block's top when it is centred in [top, bottom]. */
export function centred_top(height: number, top: number, bottom: number): number {
  return top + (bottom - top - height) / 2;
}

/** The title lines with the last word of the last line in the accent. */
export function title_with_accented_word(tc: TitleContext, block: TextBlock, x: number, top: number): void {
  const { title } = block;
  const lineHeight = tc.theme.type.lineHeight;
  const last = title.lines.length - 1;
  draw_lines(tc, { ...title, lines: title.lines.slice(0, last) }, x, top, lineHeight, tc.colors.text, 'left');
  const line = title.lines[last] ?? '';
  const cut = line.lastIndexOf(' ');
  const head = cut >= 0 ? line.slice(0, cut + 1) : '';
  const word = cut >= 0 ? line.slice(cut + 1) : line;
  const y = top + last * line_box(title, lineHeight);
  draw_lines(tc, { ...title, lines: [head] }, x, y, lineHeight, tc.colors.text, 'left');
  draw_lines(tc, { ...title, lines: [word] }, x + tc.measure(title.font, head), y, lineHeight, tc.colors.accent, 'left');
}
