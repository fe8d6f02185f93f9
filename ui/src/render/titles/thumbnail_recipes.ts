// Thumbnails: 1280 × 720 pictures of a still of the recording with the title, in each theme's design.
import { rounded_rect_path } from '../../common/frame_paint';
import type { Picture } from '../render_types';
import { wrap_paragraph } from '../text_wrap';
import { draw_block, draw_lines, fit_subtitle, fit_title, line_box, text_block, type TitleContext } from './title_context';
import {
  accent_blocks,
  accent_stack_height,
  aurora_fields,
  centred_top,
  comment_lines,
  cover_picture,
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
  sticker,
  tilted_pill,
  title_with_accented_word,
  traffic_lights,
} from './title_pieces';

type Recipe = (tc: TitleContext, still: Picture | null) => void;

/** The classic thumbnail's title: three full lines at most, then one more word and nothing after it. */
export function classic_thumbnail_lines(measure: (text: string) => number, title: string, max_width: number): string[] {
  const lines = wrap_paragraph(measure, title.replace(/\s+/g, ' ').trim(), max_width);
  if (lines.length <= 3) return lines;
  const fourth = lines[3]!.split(' ')[0]!;
  return [...lines.slice(0, 3), fourth];
}

const classic: Recipe = (tc, still) => {
  const { context, w, h, colors } = tc;
  const gradient = context.createLinearGradient(0, 0, w, h);
  gradient.addColorStop(0, '#111529');
  gradient.addColorStop(0.58, colors.accent);
  gradient.addColorStop(1, '#93c5fd');
  fill_frame(tc, gradient);
  const panel = { x: 480, y: 82, width: 730, height: 556 };
  fill_rounded(context, panel, 28, '#111529', { color: 'rgba(4,7,20,.42)', blur: 44, offsetY: 18 });
  cover_picture(context, still, panel, 28);
  context.textAlign = 'left';
  context.textBaseline = 'alphabetic';
  context.font = '700 22px Arial, sans-serif';
  context.fillStyle = 'rgba(255,255,255,.82)';
  context.fillText('VIDEO', 72, 108);
  context.font = '700 58px Arial, sans-serif';
  context.fillStyle = '#ffffff';
  const title = tc.title.trim() === '' ? 'Untitled video' : tc.title;
  classic_thumbnail_lines((text) => context.measureText(text).width, title, 340).forEach((line, index) => context.fillText(line, 72, 222 + 68 * index));
  context.font = '500 22px Arial, sans-serif';
  context.fillStyle = 'rgba(255,255,255,.76)';
  context.fillText(tc.subtitle === '' ? 'Watch the recording' : tc.subtitle, 72, 620);
};

const paper: Recipe = (tc, still) => {
  const { context, w, h, colors } = tc;
  fill_frame(tc, colors.background[0]!);
  const split = Math.round(0.47 * w);
  cover_picture(context, still, { x: split, y: 0, width: w - split, height: h });
  const block = text_block(tc, 64, 26, split - 112, 4, 20, { minRatio: 0.55 });
  const top = centred_top(6 + 36 + block.height, 0, h);
  context.fillStyle = colors.accent;
  context.fillRect(64, top, 64, 6);
  draw_block(tc, block, 64, top + 42, 'left', colors.text, colors.muted);
};

const midnight: Recipe = (tc, still) => {
  const { context, w, h, colors } = tc;
  cover_picture(context, still, { x: 0, y: 0, width: w, height: h });
  fill_frame(tc, colors.scrim);
  glow(tc);
  const block = text_block(tc, 76, 28, 1000, 3, 24);
  const total = block.titleHeight + 36 + (block.subtitle !== null ? block.gap + block.subtitleHeight : 0);
  const top = centred_top(total, 0, h);
  draw_lines(tc, block.title, w / 2, top, tc.theme.type.lineHeight, colors.text, 'center');
  fill_rounded(context, { x: w / 2 - 40, y: top + block.titleHeight + 30, width: 80, height: 6 }, 3, colors.accent);
  if (block.subtitle !== null) draw_lines(tc, block.subtitle, w / 2, top + block.titleHeight + 36 + block.gap, 1.25, colors.muted, 'center');
};

const headline: Recipe = (tc, still) => {
  const { context, w, h, colors } = tc;
  cover_picture(context, still, { x: 0, y: 0, width: w, height: h });
  const gradient = context.createLinearGradient(0, 0.35 * h, 0, h);
  gradient.addColorStop(0, 'rgba(0,0,0,0)');
  gradient.addColorStop(1, 'rgba(0,0,0,0.55)');
  context.fillStyle = gradient;
  context.fillRect(0, 0.35 * h, w, 0.65 * h);
  const title = fit_title(tc, 74, 0.6 * w, 3);
  const subtitle = fit_subtitle(tc, 26, 0.55 * w, 1);
  const titleHeight = accent_stack_height(tc, title, tc.theme.type.lineHeight);
  const subtitleHeight = subtitle === null ? 0 : 16 + accent_stack_height(tc, subtitle, 1.3);
  const top = h - 80 - titleHeight - subtitleHeight;
  accent_blocks(tc, title, 64, top, tc.theme.type.lineHeight, colors.accent, colors.onAccent);
  if (subtitle !== null) accent_blocks(tc, subtitle, 64, top + titleHeight + 16, 1.3, colors.panel, '#ffffff');
};

const editorial: Recipe = (tc, still) => {
  const { context, w, h, colors } = tc;
  fill_frame(tc, colors.background[0]!);
  const picture = { x: 48, y: 48, width: Math.round(0.56 * w) - 48, height: h - 96 };
  cover_picture(context, still, picture);
  context.lineWidth = 1.5;
  context.strokeStyle = colors.text;
  context.strokeRect(picture.x, picture.y, picture.width, picture.height);
  const x = picture.x + picture.width + 48;
  const block = text_block(tc, 56, 24, w - 56 - x, 5, 18, { minRatio: 0.55 });
  const top = centred_top(14 + 34 + block.height, 0, h);
  context.fillStyle = colors.accent;
  context.fillRect(x, top, 14, 14);
  draw_block(tc, block, x, top + 48, 'left', colors.text, colors.muted);
};

const console_thumbnail: Recipe = (tc, still) => {
  const { context, w, h, colors } = tc;
  fill_frame(tc, colors.background[0]!);
  const window = { x: 560, y: 96, width: w - 616, height: h - 192 };
  fill_rounded(context, window, 14, colors.panel, { color: 'rgba(0,0,0,0.5)', blur: 40, offsetY: 16 });
  context.save();
  rounded_rect_path(context, window, 14);
  context.clip();
  cover_picture(context, still, { x: window.x, y: window.y + 38, width: window.width, height: window.height - 38 });
  context.restore();
  traffic_lights(tc, window, 38);
  const prompt = prompt_width(tc, fit_title(tc, 64, Number.POSITIVE_INFINITY, 99).font);
  const block = text_block(tc, 64, 22, 410 - prompt, 5, 18, { minRatio: 0.6 });
  const top = centred_top(block.height, 0, h);
  prompt_title(tc, block.title, 64, top);
  if (block.subtitle !== null) {
    draw_lines(tc, { ...block.subtitle, lines: comment_lines(block.subtitle.lines, false) }, 64 + prompt, top + block.titleHeight + block.gap, 1.25, colors.muted, 'left');
  }
};

const aurora: Recipe = (tc, still) => {
  const { context, h, colors } = tc;
  aurora_fields(tc);
  const picture = { x: 600, y: 186, width: 620, height: 349 };
  fill_rounded(context, picture, 24, colors.background[0]!, { color: 'rgba(6,4,20,0.5)', blur: 48, offsetY: 20 });
  cover_picture(context, still, picture, 24);
  rounded_rect_path(context, picture, 24);
  context.lineWidth = 2;
  context.strokeStyle = 'rgba(255,255,255,0.35)';
  context.stroke();
  const block = text_block(tc, 62, 24, 480, 4, 18, { minRatio: 0.55 });
  draw_block(tc, block, 64, centred_top(block.height, 0, h), 'left', colors.text, colors.muted);
};

const split: Recipe = (tc, still) => {
  const { context, w, h, colors } = tc;
  cover_picture(context, still, { x: 0, y: 0, width: w, height: h });
  context.save();
  context.shadowColor = 'rgba(0,0,0,0.35)';
  context.shadowBlur = 30;
  context.shadowOffsetX = 8;
  polygon(context, [[0, 0], [600, 0], [500, h], [0, h]]);
  context.fillStyle = colors.accent;
  context.fill();
  context.restore();
  const block = text_block(tc, 64, 24, 400, 5, 18, { minRatio: 0.55 });
  draw_block(tc, block, 64, centred_top(block.height, 0, h), 'left', colors.onAccent, colors.muted);
};

const cinema: Recipe = (tc, still) => {
  const { context, w, h, colors } = tc;
  cover_picture(context, still, { x: 0, y: 0, width: w, height: h });
  const block = text_block(tc, 78, 22, 0.68 * w, 3, 0, { minRatio: 0.55, subtitleLines: 1 });
  const titleTop = h - 72 - block.titleHeight;
  fade(tc, titleTop, 160, false);
  if (block.subtitle !== null) pill(tc, block.subtitle, block.subtitle.lines[0] ?? '', 64, titleTop - 18 - pill_height(block.subtitle), colors.accent, colors.onAccent);
  else {
    context.fillStyle = colors.accent;
    context.fillRect(64, titleTop - 32, 56, 6);
  }
  draw_lines(tc, block.title, 64, titleTop, tc.theme.type.lineHeight, colors.text, 'left');
};

const poster: Recipe = (tc, still) => {
  const { context, w, h, colors } = tc;
  cover_picture(context, still, { x: 0, y: 0, width: w, height: h });
  fill_frame(tc, colors.scrim);
  const gradient = context.createLinearGradient(0, 0, 0.7 * w, 0);
  gradient.addColorStop(0, 'rgba(11,11,12,0.6)');
  gradient.addColorStop(1, 'rgba(11,11,12,0)');
  fill_frame(tc, gradient);
  const title = fit_title(tc, 72, 0.76 * w, 4, { minRatio: 0.45 });
  const subtitle = fit_subtitle(tc, 24, 0.7 * w, 1, { uppercase: true });
  const titleHeight = title.lines.length * line_box(title, tc.theme.type.lineHeight);
  const subtitleHeight = subtitle === null ? 0 : 24 + line_box(subtitle, 1.25);
  const top = centred_top(titleHeight + subtitleHeight, 0, h);
  title_with_accented_word(tc, { title, subtitle, titleHeight, subtitleHeight: 0, gap: 0, height: titleHeight, width: 0 }, 64, top);
  if (subtitle !== null) draw_lines(tc, subtitle, 64, top + titleHeight + 24, 1.25, colors.muted, 'left');
};

const glass: Recipe = (tc, still) => {
  const { context, w, h, colors } = tc;
  cover_picture(context, still, { x: 0, y: 0, width: w, height: h });
  fill_frame(tc, colors.scrim);
  const block = text_block(tc, 64, 24, 0.6 * w - 88, 3, 16, { minRatio: 0.55 });
  const rect = { x: 64, y: 0, width: block.width + 88, height: block.height + 70.4 };
  const panel = { ...rect, y: centred_top(rect.height, 0, h) };
  glass_panel(tc, panel, 28);
  draw_block(tc, block, panel.x + panel.width / 2, panel.y + 35.2, 'center', colors.text, colors.muted);
};

const pop: Recipe = (tc, still) => {
  const { context, colors } = tc;
  fill_frame(tc, colors.background[0]!);
  dots(tc, 30, 2.6);
  context.save();
  context.translate(870, 360);
  context.rotate((3 * Math.PI) / 180);
  const print = { x: -310 - 14, y: -174.5 - 14, width: 620 + 28, height: 349 + 28 };
  fill_rounded(context, print, 0, '#ffffff', { color: 'rgba(0,0,0,0.25)', blur: 30, offsetY: 14 });
  cover_picture(context, still, { x: -310, y: -174.5, width: 620, height: 349 });
  context.restore();
  const title = fit_title(tc, 58, 410, 4, { minRatio: 0.55 });
  const subtitle = fit_subtitle(tc, 22, 440, 1);
  const cy = subtitle === null ? 360 : 330;
  sticker(tc, title, 300, cy, -3, 30);
  if (subtitle !== null) {
    const stickerHeight = title.lines.length * line_box(title, tc.theme.type.lineHeight) + 60;
    tilted_pill(tc, subtitle, 300, cy + stickerHeight / 2 + 26, 1.5, colors.accent, colors.onAccent);
  }
};

export const THUMBNAIL_RECIPES: Readonly<Record<string, Recipe>> = {
  classic,
  paper,
  midnight,
  headline,
  editorial,
  console: console_thumbnail,
  aurora,
  split,
  cinema,
  poster,
  glass,
  pop,
};
