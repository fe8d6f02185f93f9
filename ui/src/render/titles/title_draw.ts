import type { TextOverlay } from '../../edit_model/state/edit_state_types';
import { DEFAULT_ACCENT } from '../../edit_model/look/colour_operations';
import type { Picture } from '../render_types';
import { CARD_RECIPES } from './card_recipes';
import { LOWER_THIRD_RECIPES } from './lower_third_recipes';
import { THUMBNAIL_RECIPES } from './thumbnail_recipes';
import { title_context, type TitleText } from './title_context';

export const THUMBNAIL_WIDTH = 1280;
export const THUMBNAIL_HEIGHT = 720;
const THUMBNAIL_BACKGROUND = '#0b0d14';
const ENTRY_MS = 350;
const EXIT_MS = 250;
const SLIDE_UNITS = 28;

const ease = (p: number) => 1 - (1 - p) ** 3;
const unit = (p: number) => (p < 0 ? 0 : p > 1 ? 1 : p);

function phases(startMs: number, endMs: number): { entry: number; exit: number; length: number } {
  const length = Math.max(1, endMs - startMs);
  return { entry: Math.min(ENTRY_MS, length / 3), exit: Math.min(EXIT_MS, length / 3), length };
}

/** How far a title has come in at `time`: its opacity and how much of its slide is still to go. */
export function title_presence(item: { readonly startMs: number; readonly endMs: number }, time: number): { opacity: number; slide: number } {
  const { entry, exit } = phases(item.startMs, item.endMs);
  const entering = ease(unit((time - item.startMs) / entry));
  const leaving = ease(unit((item.endMs - time) / exit));
  return { opacity: Math.min(entering, leaving), slide: 1 - entering };
}

/** A time at which a title shows fully: `time` kept between the end of its entry and the start of its exit. */
export function title_visible_time(item: { readonly startMs: number; readonly endMs: number }, time: number): number {
  const { entry, exit } = phases(item.startMs, item.endMs);
  const low = item.startMs + entry;
  const high = item.endMs - exit;
  return Math.min(Math.max(time, low), Math.max(low, high));
}

export interface TitleRequest extends TitleText {
  readonly layout?: string | undefined;
}

/** Draws a title as its theme's lower third, or as its card for any other layout. */
export function draw_title(context: CanvasRenderingContext2D, title: TitleRequest, w: number, h: number): void {
  const tc = title_context(context, title, w, h);
  const recipes = title.layout === 'lower-third' ? LOWER_THIRD_RECIPES : CARD_RECIPES;
  context.save();
  recipes[tc.theme.id]!(tc);
  context.restore();
}

/** Draws a text overlay's title template at `time`, coming in and going out; `accent` stands in for none. */
export function draw_title_overlay(
  context: CanvasRenderingContext2D,
  overlay: Pick<TextOverlay, 'text' | 'startMs' | 'endMs' | 'template'>,
  w: number,
  h: number,
  time: number,
  accent: string = DEFAULT_ACCENT,
): void {
  const template = overlay.template;
  if (template === undefined) return;
  const { opacity, slide } = title_presence(overlay, time);
  if (opacity <= 0.001) return;
  context.save();
  context.globalAlpha *= opacity;
  const lowerThird = template.layout === 'lower-third';
  if (lowerThird && slide > 0) context.translate((-slide * SLIDE_UNITS * Math.min(w, (16 / 9) * h)) / 1280, 0);
  draw_title(context, { theme: template.theme, layout: template.layout, title: overlay.text, subtitle: template.subtitle, accent: template.accent ?? accent }, w, h);
  context.restore();
}

export interface ThumbnailText {
  readonly accent?: string | undefined;
  readonly title: string;
  readonly subtitle?: string | undefined;
  /** The still of the recording the thumbnail shows. */
  readonly frame?: Picture | null | undefined;
}

/** Draws the theme's 1280 × 720 thumbnail of a still with the title. */
export function draw_thumbnail(context: CanvasRenderingContext2D, theme: string, text: ThumbnailText): void {
  const tc = title_context(context, { theme, title: text.title, subtitle: text.subtitle, accent: text.accent }, THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, 1);
  context.save();
  context.beginPath();
  context.rect(0, 0, THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
  context.clip();
  context.fillStyle = THUMBNAIL_BACKGROUND;
  context.fillRect(0, 0, THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
  THUMBNAIL_RECIPES[tc.theme.id]!(tc, text.frame ?? null);
  context.restore();
}
