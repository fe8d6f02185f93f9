// Lower thirds: the title in a compact panel standing on the bottom of the safe area.
import { rounded_rect_path } from '../../common/frame_paint';
import { rotate_hue, rgba_text } from '../../edit_model/look/colour_operations';
import { draw_block, draw_lines, fit_subtitle, fit_title, line_box, text_block, widest, type TitleContext } from './title_context';
import {
  accent_blocks,
  accent_stack_height,
  comment_lines,
  fade,
  fill_rounded,
  glass_panel,
  lower_third_area,
  pill,
  pill_height,
  prompt_title,
  prompt_width,
  sticker,
  title_with_accented_word,
} from './title_pieces';

interface StandardPanel {
  readonly radius: number | 'full';
  /** The bar's fill at the panel's left edge, made for the panel's rectangle. */
  readonly bar?: (context: CanvasRenderingContext2D, x: number, y: number, height: number) => CanvasGradient;
  readonly centred: boolean;
  readonly border?: string;
}

/** The panel of `classic`, `midnight` and `aurora`: padding 24, an optional accent bar, two lines of title. */
function standard_panel(tc: TitleContext, options: StandardPanel): void {
  const { context, u, colors } = tc;
  const area = lower_third_area(tc);
  const a = 24 * u;
  const bar = options.bar !== undefined ? 6 * u : 0;
  const block = text_block(tc, 34, 20, area.width - 2 * a - bar, 2, 6);
  const width = block.width + 2 * a + bar;
  const height = block.height + 1.4 * a;
  const x = options.centred ? (tc.w - width) / 2 : area.x;
  const y = area.bottom - height;
  const radius = options.radius === 'full' ? height / 2 : options.radius * u;
  const rect = { x, y, width, height };
  fill_rounded(context, rect, radius, colors.panel);
  if (options.bar !== undefined) {
    context.save();
    rounded_rect_path(context, rect, radius);
    context.clip();
    context.fillStyle = options.bar(context, x, y, height);
    context.fillRect(x, y, bar, height);
    context.restore();
  }
  if (options.border !== undefined) {
    rounded_rect_path(context, rect, radius);
    context.lineWidth = 1.5 * u;
    context.strokeStyle = options.border;
    context.stroke();
  }
  const textX = options.centred ? x + width / 2 : x + bar + a;
  draw_block(tc, block, textX, y + 0.7 * a, options.centred ? 'center' : 'left', colors.text, colors.muted);
}

function classic(tc: TitleContext): void {
  standard_panel(tc, {
    radius: 14,
    centred: false,
    bar: (context, _x, y, height) => {
      const gradient = context.createLinearGradient(0, y, 0, y + height);
      gradient.addColorStop(0, tc.colors.accent);
      gradient.addColorStop(1, tc.colors.background[2] ?? tc.colors.accent);
      return gradient;
    },
  });
}

function midnight(tc: TitleContext): void {
  standard_panel(tc, { radius: 'full', centred: true, border: rgba_text(tc.colors.accent, 0.55) });
}

function aurora(tc: TitleContext): void {
  standard_panel(tc, {
    radius: 26,
    centred: false,
    bar: (context, x, y) => {
      const gradient = context.createLinearGradient(x, y, x + 6 * tc.u, y);
      gradient.addColorStop(0, tc.colors.accent);
      gradient.addColorStop(1, rotate_hue(tc.colors.accent, 45));
      return gradient;
    },
  });
}

function paper(tc: TitleContext): void {
  const { context, u, colors } = tc;
  const area = lower_third_area(tc);
  const a = 24 * u;
  const block = text_block(tc, 34, 20, area.width - 2 * a, 2, 6);
  const width = Math.max(block.width, 40 * u) + 2 * a;
  const height = a + 16 * u + block.height + a;
  const rect = { x: area.x, y: area.bottom - height, width, height };
  fill_rounded(context, rect, 10 * u, colors.panel, { color: 'rgba(0,0,0,0.18)', blur: 24 * u, offsetY: 8 * u });
  context.fillStyle = colors.accent;
  context.fillRect(rect.x + a, rect.y + a, 40 * u, 4 * u);
  draw_block(tc, block, rect.x + a, rect.y + a + 16 * u, 'left', colors.text, colors.muted);
}

function headline(tc: TitleContext): void {
  const { u, colors } = tc;
  const area = lower_third_area(tc, 760);
  const title = fit_title(tc, 40, area.width - 30 * u, 2, { minRatio: 0.6 });
  const subtitle = fit_subtitle(tc, 20, area.width - 30 * u, 1);
  const titleHeight = accent_stack_height(tc, title, tc.theme.type.lineHeight);
  const subtitleHeight = subtitle === null ? 0 : 8 * u + accent_stack_height(tc, subtitle, 1.3);
  const top = area.bottom - titleHeight - subtitleHeight;
  accent_blocks(tc, title, area.x, top, tc.theme.type.lineHeight, colors.accent, colors.onAccent);
  if (subtitle !== null) accent_blocks(tc, subtitle, area.x, top + titleHeight + 8 * u, 1.3, colors.panel, '#ffffff');
}

function editorial(tc: TitleContext): void {
  const { context, u, colors } = tc;
  const area = lower_third_area(tc);
  const a = 24 * u;
  const block = text_block(tc, 34, 20, area.width - 2 * a, 2, 6);
  const width = block.width + 2 * a;
  const height = block.height + 1.5 * a;
  const rect = { x: area.x, y: area.bottom - height, width, height };
  fill_rounded(context, rect, 0, colors.panel, { color: 'rgba(0,0,0,0.16)', blur: 20 * u, offsetY: 6 * u });
  context.fillStyle = colors.accent;
  context.fillRect(rect.x, rect.y, width, 3 * u);
  draw_block(tc, block, rect.x + a, rect.y + 0.75 * a, 'left', colors.text, colors.muted);
}

function console_lower_third(tc: TitleContext): void {
  const { context, u, colors } = tc;
  const area = lower_third_area(tc);
  const a = 22 * u;
  const promptFont = fit_title(tc, 34, Number.POSITIVE_INFINITY, 99).font;
  const prompt = prompt_width(tc, promptFont);
  const block = text_block(tc, 34, 18, area.width - 2 * a - prompt, 2, 6);
  const subtitleLines = block.subtitle === null ? [] : comment_lines(block.subtitle.lines, true);
  const subtitleWidth = block.subtitle === null ? 0 : widest(tc, { ...block.subtitle, lines: subtitleLines });
  const lastTitle = block.title.lines[block.title.lines.length - 1] ?? '';
  const cursorEnd = tc.measure(block.title.font, lastTitle) + 0.73 * block.title.size;
  const width = prompt + Math.max(widest(tc, block.title), cursorEnd, subtitleWidth) + 2 * a;
  const height = block.height + 2 * a;
  const rect = { x: area.x, y: area.bottom - height, width, height };
  context.save();
  context.globalAlpha *= 0.94;
  fill_rounded(context, rect, 10 * u, colors.panel);
  context.restore();
  rounded_rect_path(context, rect, 10 * u);
  context.lineWidth = u;
  context.strokeStyle = 'rgba(255,255,255,0.12)';
  context.stroke();
  prompt_title(tc, block.title, rect.x + a, rect.y + a);
  if (block.subtitle !== null) {
    draw_lines(tc, { ...block.subtitle, lines: subtitleLines }, rect.x + a + prompt, rect.y + a + block.titleHeight + block.gap, 1.25, colors.muted, 'left');
  }
}

function split(tc: TitleContext): void {
  const { context, u, colors } = tc;
  const area = lower_third_area(tc);
  const a = 20 * u;
  const title = fit_title(tc, 34, area.width - 2 * a, 2, { minRatio: 0.6 });
  const subtitle = fit_subtitle(tc, 20, area.width - 2 * a, 1);
  const titleBox = { width: widest(tc, title) + 2 * a, height: title.lines.length * line_box(title, tc.theme.type.lineHeight) + 1.2 * a };
  const subtitleBox = subtitle === null ? null : { width: widest(tc, subtitle) + 2 * a, height: line_box(subtitle, 1.25) + 0.9 * a };
  const top = area.bottom - titleBox.height - (subtitleBox?.height ?? 0);
  context.fillStyle = colors.accent;
  context.fillRect(area.x, top, titleBox.width, titleBox.height);
  draw_lines(tc, title, area.x + a, top + 0.6 * a, tc.theme.type.lineHeight, colors.onAccent, 'left');
  if (subtitle !== null && subtitleBox !== null) {
    context.fillStyle = colors.panel;
    context.fillRect(area.x, top + titleBox.height, subtitleBox.width, subtitleBox.height);
    draw_lines(tc, subtitle, area.x + a, top + titleBox.height + 0.45 * a, 1.25, '#17171c', 'left');
  }
}

function cinema(tc: TitleContext): void {
  const { context, u, colors } = tc;
  const area = lower_third_area(tc, 820);
  const block = text_block(tc, 40, 22, area.width, 2, 8);
  const top = area.bottom - block.height;
  fade(tc, top - 26 * u, 160 * u, false);
  context.fillStyle = colors.accent;
  context.fillRect(area.x, top - 18 * u - 5 * u, 44 * u, 5 * u);
  draw_block(tc, block, area.x, top, 'left', colors.text, colors.muted);
}

function poster(tc: TitleContext): void {
  const { u, colors } = tc;
  const area = lower_third_area(tc);
  const a = 22 * u;
  const title = fit_title(tc, 30, area.width - 2 * a, 2, { minRatio: 0.6 });
  const subtitle = fit_subtitle(tc, 18, area.width - 2 * a, 1);
  const titleHeight = title.lines.length * line_box(title, tc.theme.type.lineHeight);
  const subtitleHeight = subtitle === null ? 0 : 8 * u + line_box(subtitle, 1.25);
  const width = Math.max(widest(tc, title), widest(tc, subtitle)) + 2 * a;
  const height = titleHeight + subtitleHeight + 2 * a;
  const rect = { x: area.x, y: area.bottom - height, width, height };
  fill_rounded(tc.context, rect, 4 * u, colors.panel);
  title_with_accented_word(tc, { title, subtitle, titleHeight, subtitleHeight: 0, gap: 0, height: titleHeight, width: 0 }, rect.x + a, rect.y + a);
  if (subtitle !== null) draw_lines(tc, subtitle, rect.x + a, rect.y + a + titleHeight + 8 * u, 1.25, colors.muted, 'left');
}

function glass(tc: TitleContext): void {
  const { u, colors } = tc;
  const area = lower_third_area(tc);
  const a = 24 * u;
  const block = text_block(tc, 34, 20, area.width - 2 * a, 2, 6);
  const rect = { x: area.x, y: area.bottom - block.height - 1.4 * a, width: block.width + 2 * a, height: block.height + 1.4 * a };
  glass_panel(tc, rect, 18 * u, 'rgba(13,16,26,0.76)');
  draw_block(tc, block, rect.x + a, rect.y + 0.7 * a, 'left', colors.text, colors.muted);
}

function pop(tc: TitleContext): void {
  const { u, colors } = tc;
  const area = lower_third_area(tc);
  const a = 24 * u;
  const title = fit_title(tc, 34, area.width - 2 * a, 2, { minRatio: 0.6 });
  const subtitle = fit_subtitle(tc, 18, area.width, 1);
  const pillRoom = subtitle === null ? 0 : pill_height(subtitle) + 10 * u;
  const stickerWidth = widest(tc, title) + 2 * a;
  const stickerHeight = title.lines.length * line_box(title, tc.theme.type.lineHeight) + 2 * a;
  sticker(tc, title, area.x + stickerWidth / 2, area.bottom - pillRoom - stickerHeight / 2, -2, a);
  if (subtitle !== null) pill(tc, subtitle, subtitle.lines[0] ?? '', area.x + 12 * u, area.bottom - pill_height(subtitle), colors.accent, colors.onAccent);
}

export const LOWER_THIRD_RECIPES: Readonly<Record<string, (tc: TitleContext) => void>> = {
  classic,
  paper,
  midnight,
  headline,
  editorial,
  console: console_lower_third,
  aurora,
  split,
  cinema,
  poster,
  glass,
  pop,
};
