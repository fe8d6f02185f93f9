import type { ThemeColors } from '../../edit_model/look/theme_colors';
import { theme_colors } from '../../edit_model/look/theme_colors';
import { title_theme, type TitleTheme } from '../../edit_model/look/title_themes';
import { fit_text, type FittedText, type FontMeasure } from './title_fit';

export const UNTITLED = 'Untitled video';
const SUBTITLE_LINE_HEIGHT = 1.25;

/** Everything one title is drawn with. */
export interface TitleContext {
  readonly context: CanvasRenderingContext2D;
  readonly w: number;
  readonly h: number;
  /** Sizes are given for a 1280 × 720 frame and multiplied by this unit. */
  readonly u: number;
  readonly theme: TitleTheme;
  readonly colors: ThemeColors;
  readonly title: string;
  readonly subtitle: string;
  readonly measure: FontMeasure;
}

export interface TitleText {
  readonly theme: string;
  readonly title: string;
  readonly subtitle?: string | undefined;
  readonly accent?: string | undefined;
}

/** A measure through the canvas's own fonts. */
export function canvas_font_measure(context: CanvasRenderingContext2D): FontMeasure {
  return (font, text) => {
    context.font = font;
    return context.measureText(text).width;
  };
}

export function title_context(context: CanvasRenderingContext2D, text: TitleText, w: number, h: number, unit?: number): TitleContext {
  const theme = title_theme(text.theme);
  return {
    context,
    w,
    h,
    u: unit ?? Math.min(w, (16 / 9) * h) / 1280,
    theme,
    colors: theme_colors(theme.id, text.accent),
    title: text.title,
    subtitle: (text.subtitle ?? '').trim(),
    measure: canvas_font_measure(context),
  };
}

export interface FitOptions {
  readonly minRatio?: number;
  readonly uppercase?: boolean;
}

/** The title fitted at `size` × u × the theme's title scale. */
export function fit_title(tc: TitleContext, size: number, max_width: number, max_lines: number, options: FitOptions = {}): FittedText {
  const scaled = size * tc.u * tc.theme.type.titleScale;
  return fit_text(
    {
      text: tc.title.trim() === '' ? UNTITLED : tc.title,
      size: scaled,
      minSize: scaled * (options.minRatio ?? 0.5),
      family: tc.theme.type.font,
      weight: tc.theme.type.titleWeight,
      uppercase: tc.theme.type.capitals,
      maxWidth: max_width,
      maxLines: max_lines,
    },
    tc.measure,
  );
}

/** The subtitle fitted at `size` × u, or null when there is none. */
export function fit_subtitle(tc: TitleContext, size: number, max_width: number, max_lines = 2, options: FitOptions = {}): FittedText | null {
  if (tc.subtitle === '') return null;
  const scaled = size * tc.u;
  return fit_text(
    {
      text: tc.subtitle,
      size: scaled,
      minSize: scaled * 0.75,
      family: tc.theme.type.font,
      weight: tc.theme.type.subtitleWeight,
      italic: tc.theme.type.subtitleItalic,
      uppercase: options.uppercase === true,
      maxWidth: max_width,
      maxLines: max_lines,
    },
    tc.measure,
  );
}

export interface TextBlock {
  readonly title: FittedText;
  readonly subtitle: FittedText | null;
  readonly titleHeight: number;
  readonly subtitleHeight: number;
  readonly gap: number;
  readonly height: number;
  /** The widest line of title and subtitle. */
  readonly width: number;
}

export function line_box(fitted: FittedText, line_height: number): number {
  return fitted.size * line_height;
}

export function widest(tc: TitleContext, fitted: FittedText | null): number {
  if (fitted === null) return 0;
  return Math.max(0, ...fitted.lines.map((line) => tc.measure(fitted.font, line)));
}

/** A title and subtitle fitted together, with the gap between them only when there is a subtitle. */
export function text_block(
  tc: TitleContext,
  title_size: number,
  subtitle_size: number,
  max_width: number,
  title_lines: number,
  gap: number,
  options: FitOptions & { readonly subtitleLines?: number } = {},
): TextBlock {
  const title = fit_title(tc, title_size, max_width, title_lines, options);
  const subtitle = fit_subtitle(tc, subtitle_size, max_width, options.subtitleLines ?? 2);
  const titleHeight = title.lines.length * line_box(title, tc.theme.type.lineHeight);
  const subtitleHeight = subtitle === null ? 0 : subtitle.lines.length * line_box(subtitle, SUBTITLE_LINE_HEIGHT);
  const space = subtitle === null ? 0 : gap * tc.u;
  return {
    title,
    subtitle,
    titleHeight,
    subtitleHeight,
    gap: space,
    height: titleHeight + space + subtitleHeight,
    width: Math.max(widest(tc, title), widest(tc, subtitle)),
  };
}

export type Align = 'left' | 'center';

/** Lines of fitted text, each on the middle of its line box, from `top` down. */
export function draw_lines(tc: TitleContext, fitted: FittedText, x: number, top: number, line_height: number, colour: string, align: Align): void {
  const { context } = tc;
  context.font = fitted.font;
  context.fillStyle = colour;
  context.textAlign = align;
  context.textBaseline = 'middle';
  const box = line_box(fitted, line_height);
  fitted.lines.forEach((line, index) => context.fillText(line, x, top + (index + 0.5) * box));
}

/** A block drawn at (x, top): the title in `title_colour`, the subtitle below in `subtitle_colour`. */
export function draw_block(tc: TitleContext, block: TextBlock, x: number, top: number, align: Align, title_colour: string, subtitle_colour: string): void {
  draw_lines(tc, block.title, x, top, tc.theme.type.lineHeight, title_colour, align);
  if (block.subtitle !== null) draw_lines(tc, block.subtitle, x, top + block.titleHeight + block.gap, SUBTITLE_LINE_HEIGHT, subtitle_colour, align);
}

export { SUBTITLE_LINE_HEIGHT };
