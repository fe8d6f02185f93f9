// Title cards: the title over (or instead of) the picture, in each theme's design.
import { draw_block, draw_lines, fit_subtitle, fit_title, line_box, text_block, type TitleContext } from './title_context';
import {
  accent_blocks,
  accent_stack_height,
  aurora_fields,
  card_width,
  centred_top,
  comment_lines,
  dots,
  fade,
  fill_frame,
  fill_rounded,
  glass_panel,
  glow,
  pill,
  pill_height,
  polygon,
  prompt_title,
  prompt_width,
  safe_point,
  sticker,
  tilted_pill,
  title_with_accented_word,
  traffic_lights,
} from './title_pieces';

/** A rule (short bar) above a left-aligned block at the safe x, the two centred together. */
function ruled_card(tc: TitleContext, rule: { width: number; height: number; colour: string }, size: [number, number], max_units: number, lines: number): void {
  const { u, h, colors } = tc;
  const x = safe_point(tc).x;
  const block = text_block(tc, size[0], size[1], card_width(tc, max_units), lines, 22);
  const total = rule.height * u + 30 * u + block.height;
  const top = centred_top(total, 0, h);
  tc.context.fillStyle = rule.colour;
  tc.context.fillRect(x, top, rule.width * u, rule.height * u);
  draw_block(tc, block, x, top + (rule.height + 30) * u, 'left', colors.text, colors.muted);
}

function classic(tc: TitleContext): void {
  const { context, w, h, colors } = tc;
  const gradient = context.createLinearGradient(0, 0, w, h);
  [0, 0.58, 1].forEach((stop, index) => gradient.addColorStop(stop, colors.background[index] ?? colors.accent));
  fill_frame(tc, gradient);
  ruled_card(tc, { width: 56, height: 6, colour: 'rgba(255,255,255,0.82)' }, [72, 28], 820, 3);
}

function paper(tc: TitleContext): void {
  fill_frame(tc, tc.colors.background[0]!);
  ruled_card(tc, { width: 64, height: 6, colour: tc.colors.accent }, [70, 28], 900, 4);
}

function midnight(tc: TitleContext): void {
  const { context, w, h, u, colors } = tc;
  const gradient = context.createLinearGradient(0, 0, 0, h);
  gradient.addColorStop(0, colors.background[0]!);
  gradient.addColorStop(1, colors.background[1] ?? colors.background[0]!);
  fill_frame(tc, gradient);
  glow(tc);
  const block = text_block(tc, 72, 28, card_width(tc, 980), 3, 26);
  const total = block.titleHeight + 32 * u + (block.subtitle !== null ? block.gap + block.subtitleHeight : 0);
  const top = centred_top(total, 0, h);
  draw_lines(tc, block.title, w / 2, top, tc.theme.type.lineHeight, colors.text, 'center');
  const pillTop = top + block.titleHeight + 26 * u;
  fill_rounded(context, { x: w / 2 - 36 * u, y: pillTop, width: 72 * u, height: 6 * u }, 3 * u, colors.accent);
  if (block.subtitle !== null) draw_lines(tc, block.subtitle, w / 2, pillTop + 6 * u + block.gap, 1.25, colors.muted, 'center');
}

function headline(tc: TitleContext): void {
  const { h, u, colors } = tc;
  fill_frame(tc, colors.scrim);
  const x = safe_point(tc).x;
  const title = fit_title(tc, 70, card_width(tc, 1000) - 40 * u, 3, { minRatio: 0.45 });
  const subtitle = fit_subtitle(tc, 26, card_width(tc, 900) - 30 * u);
  const titleHeight = accent_stack_height(tc, title, tc.theme.type.lineHeight);
  const subtitleHeight = subtitle === null ? 0 : 16 * u + accent_stack_height(tc, subtitle, 1.3);
  const top = centred_top(titleHeight + subtitleHeight, 0, h);
  accent_blocks(tc, title, x, top, tc.theme.type.lineHeight, colors.accent, colors.onAccent);
  if (subtitle !== null) accent_blocks(tc, subtitle, x, top + titleHeight + 16 * u, 1.3, colors.panel, '#ffffff');
}

function editorial(tc: TitleContext): void {
  const { context, w, h, u, colors } = tc;
  fill_frame(tc, colors.background[0]!);
  const block = text_block(tc, 68, 28, card_width(tc, 920), 3, 22);
  const total = 3 * u + 34 * u + block.height + 34 * u + 1.5 * u;
  const top = centred_top(total, 0, h);
  context.fillStyle = colors.accent;
  context.fillRect(w / 2 - 60 * u, top, 120 * u, 3 * u);
  draw_block(tc, block, w / 2, top + 37 * u, 'center', colors.text, colors.muted);
  context.fillStyle = colors.text;
  context.fillRect(w / 2 - 60 * u, top + 37 * u + block.height + 34 * u, 120 * u, 1.5 * u);
}

function console_card(tc: TitleContext): void {
  const { context, w, h, u, colors } = tc;
  fill_frame(tc, colors.background[0]!);
  const width = card_width(tc, 1000);
  const promptFont = fit_title(tc, 60, Number.POSITIVE_INFINITY, 99).font;
  const prompt = prompt_width(tc, promptFont);
  const block = text_block(tc, 60, 24, width - 120 * u - prompt, 3, 22);
  const bar = 42 * u;
  const height = bar + block.height + 80 * u;
  const window = { x: (w - width) / 2, y: (h - height) / 2, width, height };
  fill_rounded(context, window, 14 * u, colors.panel, { color: 'rgba(0,0,0,0.45)', blur: 40 * u, offsetY: 16 * u });
  traffic_lights(tc, window, bar);
  const x = window.x + 40 * u;
  const top = window.y + bar + 40 * u;
  prompt_title(tc, block.title, x, top);
  if (block.subtitle !== null) {
    const lines = comment_lines(block.subtitle.lines, false);
    draw_lines(tc, { ...block.subtitle, lines }, x + prompt, top + block.titleHeight + block.gap, 1.25, colors.muted, 'left');
  }
}

function aurora(tc: TitleContext): void {
  aurora_fields(tc);
  const block = text_block(tc, 74, 28, card_width(tc, 980), 3, 22);
  draw_block(tc, block, tc.w / 2, centred_top(block.height, 0, tc.h), 'center', tc.colors.text, tc.colors.muted);
}

function split(tc: TitleContext): void {
  const { context, w, h, u, colors } = tc;
  fill_frame(tc, colors.scrim);
  const safe = safe_point(tc);
  const portrait = h > w;
  polygon(context, portrait ? [[0, 0.5 * h], [w, 0.43 * h], [w, h], [0, h]] : [[0, 0], [0.58 * w, 0], [0.5 * w, h], [0, h]]);
  context.fillStyle = colors.accent;
  context.fill();
  const block = portrait ? text_block(tc, 68, 26, w - 2 * safe.x, 4, 20) : text_block(tc, 66, 26, 0.5 * w - safe.x - 48 * u, 4, 20);
  const top = portrait ? centred_top(block.height, 0.5 * h, h) : centred_top(block.height, 0, h);
  draw_block(tc, block, safe.x, top, 'left', colors.onAccent, colors.muted);
}

function cinema(tc: TitleContext): void {
  const { context, h, u, colors } = tc;
  const safe = safe_point(tc);
  const block = text_block(tc, 78, 22, Math.min(tc.w - 2 * safe.x, 0.74 * tc.w), 3, 0, { subtitleLines: 1 });
  const titleTop = h - safe.y - block.titleHeight;
  fade(tc, titleTop, 160 * u, true);
  if (block.subtitle !== null) {
    const line = block.subtitle.lines[0] ?? '';
    pill(tc, block.subtitle, line, safe.x, titleTop - 18 * u - pill_height(block.subtitle), colors.accent, colors.onAccent);
  } else {
    context.fillStyle = colors.accent;
    context.fillRect(safe.x, titleTop - 26 * u - 6 * u, 56 * u, 6 * u);
  }
  draw_lines(tc, block.title, safe.x, titleTop, tc.theme.type.lineHeight, colors.text, 'left');
}

function poster(tc: TitleContext): void {
  const { h, u, colors } = tc;
  fill_frame(tc, colors.background[0]!);
  const x = safe_point(tc).x;
  const width = tc.w - 2 * x;
  const title = fit_title(tc, 74, width, 4, { minRatio: 0.4 });
  const subtitle = fit_subtitle(tc, 24, width, 1, { uppercase: true });
  const titleHeight = title.lines.length * line_box(title, tc.theme.type.lineHeight);
  const subtitleHeight = subtitle === null ? 0 : 26 * u + line_box(subtitle, 1.25);
  const top = centred_top(titleHeight + subtitleHeight, 0, h);
  title_with_accented_word(tc, { title, subtitle, titleHeight, subtitleHeight: 0, gap: 0, height: titleHeight, width: 0 }, x, top);
  if (subtitle !== null) draw_lines(tc, subtitle, x, top + titleHeight + 26 * u, 1.25, colors.muted, 'left');
}

function glass(tc: TitleContext): void {
  const { w, h, u, colors } = tc;
  fill_frame(tc, colors.scrim);
  const block = text_block(tc, 64, 26, card_width(tc, 920) - 88 * u, 3, 18);
  const panel = { width: block.width + 88 * u, height: block.height + 70.4 * u };
  const rect = { x: (w - panel.width) / 2, y: (h - panel.height) / 2, ...panel };
  glass_panel(tc, rect, 28 * u);
  draw_block(tc, block, w / 2, rect.y + 0.8 * 44 * u, 'center', colors.text, colors.muted);
}

function pop(tc: TitleContext): void {
  const { w, h, u, colors } = tc;
  fill_frame(tc, colors.background[0]!);
  dots(tc);
  const title = fit_title(tc, 66, card_width(tc, 900) - 72 * u, 3);
  const subtitle = fit_subtitle(tc, 22, card_width(tc, 800), 1);
  const room = subtitle === null ? 0 : 26 * u + pill_height(subtitle);
  const stickerHeight = title.lines.length * line_box(title, tc.theme.type.lineHeight) + 72 * u;
  const cy = h / 2 - room / 2;
  sticker(tc, title, w / 2, cy, -2, 36 * u);
  if (subtitle !== null) tilted_pill(tc, subtitle, w / 2, cy + stickerHeight / 2 + 26 * u, 1.5, colors.accent, colors.onAccent);
}

export const CARD_RECIPES: Readonly<Record<string, (tc: TitleContext) => void>> = {
  classic,
  paper,
  midnight,
  headline,
  editorial,
  console: console_card,
  aurora,
  split,
  cinema,
  poster,
  glass,
  pop,
};
