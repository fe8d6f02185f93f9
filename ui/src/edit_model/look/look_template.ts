// The look of a video kept as a template: frame shape, caption style, text looks and motions,
// transitions and stickers, without media, words or times, so that it fits any other video.
import type { ItemAnimation, OutputAspect, TextOverlay, TextStyle, TitleLook, TransitionType, WorkingEditState } from '../state/edit_state_types';
import { OUTPUT_ASPECTS, TITLE_LOOKS, TRANSITION_TYPES } from '../state/edit_state_types';
import { read_sticker_set } from '../state/edit_settings_normalize';
import { clamp, first_entries, is_record, read_choice, read_colour } from '../state/edit_values';
import { normalize_animation, normalize_text_style } from '../state/text_overlay_normalize';
import { is_emoji_sticker } from '../overlays/emoji_sticker';
import { transitions_at_every_cut } from '../overlays/transition_settings';
import { normalize_caption_style, type CaptionStyle } from './caption_style';
import { is_title_card } from './format_presets';
import { keep_in_safe_area } from './output_aspect';
import { text_look_of } from './text_looks';

export const LOOK_VERSION = 1;
export const MAX_TEXT_LOOKS = 10;
export const MISSING_LOOK = 'A template needs a look.';

export interface TextLookEntry {
  readonly lookId?: TitleLook;
  readonly fontSize: number;
  readonly color: string;
  readonly background: string;
  readonly style?: TextStyle;
  readonly animation?: ItemAnimation;
}

export interface TemplateLook {
  readonly version: typeof LOOK_VERSION;
  readonly outputAspect?: OutputAspect;
  readonly outputFit?: 'fit' | 'fill';
  readonly captionStyle?: CaptionStyle;
  readonly textLooks: readonly TextLookEntry[];
  readonly titleLook?: TitleLook;
  readonly transition?: { readonly type: TransitionType; readonly durationMs: number };
  readonly stickers: readonly string[];
}

function is_plain_text(item: TextOverlay): boolean {
  return !is_title_card(item) && !is_emoji_sticker(item.text);
}

function look_entry(item: TextOverlay): TextLookEntry {
  const lookId = text_look_of(item);
  return {
    ...(lookId !== null ? { lookId } : {}),
    fontSize: item.fontSize,
    color: item.color,
    background: item.background,
    ...(item.style !== undefined ? { style: item.style } : {}),
    ...(item.animation !== undefined ? { animation: item.animation } : {}),
  };
}

/** The look of an edit and, when given, its caption style. */
export function capture_look(state: WorkingEditState, caption_style: unknown): TemplateLook {
  const textLooks: TextLookEntry[] = [];
  const seen = new Set<string>();
  for (const item of state.textOverlays) {
    if (textLooks.length === MAX_TEXT_LOOKS) break;
    if (!is_plain_text(item)) continue;
    const entry = look_entry(item);
    const key = JSON.stringify(entry);
    if (seen.has(key)) continue;
    seen.add(key);
    textLooks.push(entry);
  }
  const stickers = read_sticker_set([
    ...(state.look?.stickerSet ?? []),
    ...state.objects.filter((object) => object.kind === 'sticker' && object.sticker !== undefined).map((object) => object.sticker),
    ...state.textOverlays.filter((item) => !is_title_card(item) && is_emoji_sticker(item.text)).map((item) => item.text),
  ]);
  const transitions = state.transitions;
  return {
    version: LOOK_VERSION,
    ...(state.outputAspect !== undefined ? { outputAspect: state.outputAspect } : {}),
    ...(state.outputFit !== undefined ? { outputFit: state.outputFit } : {}),
    ...(caption_style !== null && caption_style !== undefined ? { captionStyle: normalize_caption_style(caption_style) } : {}),
    textLooks,
    ...(state.look?.titleLook !== undefined ? { titleLook: state.look.titleLook } : {}),
    ...(transitions !== undefined ? { transition: { type: transitions.type, durationMs: transitions.durationMs } } : {}),
    stickers,
  };
}

function read_text_look(entry: Record<string, unknown>): TextLookEntry {
  const lookId = read_choice<TitleLook>(entry.lookId, TITLE_LOOKS);
  const style = normalize_text_style(entry.style);
  const animation = normalize_animation(entry.animation);
  return {
    ...(lookId !== null ? { lookId } : {}),
    fontSize: clamp(entry.fontSize, 10, 200, 42),
    color: read_colour(entry.color, '#ffffff'),
    background: read_colour(entry.background, 'transparent', true),
    ...(style !== undefined ? { style } : {}),
    ...(animation !== undefined ? { animation } : {}),
  };
}

function read_transition(value: unknown): TemplateLook['transition'] | undefined {
  if (!is_record(value)) return undefined;
  const type = read_choice<TransitionType>(value.type, TRANSITION_TYPES);
  return type !== null ? { type, durationMs: Math.round(clamp(value.durationMs, 100, 1500, 400)) } : undefined;
}

/** A stored look as it can be applied, or null when the value is not a look at all. */
export function read_look(value: unknown): TemplateLook | null {
  if (!is_record(value)) return null;
  const textLooks = first_entries(value.textLooks, 1000).filter(is_record).slice(0, MAX_TEXT_LOOKS).map(read_text_look);
  const outputAspect = read_choice<OutputAspect>(value.outputAspect, OUTPUT_ASPECTS);
  const outputFit = read_choice(value.outputFit, ['fit', 'fill'] as const);
  const titleLook = read_choice<TitleLook>(value.titleLook, TITLE_LOOKS);
  const transition = read_transition(value.transition);
  return {
    version: LOOK_VERSION,
    ...(outputAspect !== null ? { outputAspect } : {}),
    ...(outputFit !== null ? { outputFit } : {}),
    ...(is_record(value.captionStyle) ? { captionStyle: normalize_caption_style(value.captionStyle) } : {}),
    textLooks,
    ...(titleLook !== null ? { titleLook } : {}),
    ...(transition !== undefined ? { transition } : {}),
    stickers: read_sticker_set(value.stickers),
  };
}

const counted = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

/** A short line naming what a look sets, such as "9:16 · highlight captions · 2 text looks". */
export function look_summary(look: TemplateLook): string {
  const style = look.captionStyle;
  const parts = [
    look.outputAspect,
    style?.burnIn === true ? (style.animated === true ? `${style.preset.replace(/_/g, ' ')} captions` : 'plain captions') : undefined,
    look.textLooks.length > 0 ? counted(look.textLooks.length, 'text look') : undefined,
    look.transition !== undefined ? `${look.transition.type} transitions` : undefined,
    look.stickers.length > 0 ? counted(look.stickers.length, 'sticker') : undefined,
  ].filter((part): part is string => part !== undefined);
  return parts.length > 0 ? parts.join(' · ') : 'Default look';
}

function restyled(item: TextOverlay, entry: TextLookEntry | undefined, aspect: OutputAspect | undefined): TextOverlay {
  if (entry === undefined || item.style !== undefined || !is_plain_text(item)) return item;
  const { style: _style, animation: _animation, ...rest } = item;
  const styled: TextOverlay = {
    ...rest,
    fontSize: entry.fontSize,
    color: entry.color,
    background: entry.background,
    ...(entry.style !== undefined ? { style: entry.style } : {}),
    ...(entry.animation !== undefined ? { animation: entry.animation } : {}),
  };
  return keep_in_safe_area(styled, aspect);
}

export interface AppliedLook {
  readonly editState: WorkingEditState;
  readonly captionStyle?: CaptionStyle;
}

/** An edit in a look: its frame, transitions at every cut, plain texts restyled, title look and stickers. */
export function apply_look(state: WorkingEditState, look: TemplateLook): AppliedLook {
  let next: WorkingEditState = state;
  if (look.outputAspect !== undefined) next = { ...next, outputAspect: look.outputAspect };
  if (look.outputFit === 'fit') next = { ...next, outputFit: 'fit' };
  else if (look.outputAspect !== undefined) {
    const { outputFit: _fit, ...rest } = next;
    next = rest;
  }
  if (look.transition !== undefined) next = transitions_at_every_cut(next, look.transition.type, look.transition.durationMs);
  const first = look.textLooks[0];
  next = { ...next, textOverlays: next.textOverlays.map((item) => restyled(item, first, next.outputAspect)) };
  const merged = {
    ...next.look,
    ...(look.titleLook !== undefined ? { titleLook: look.titleLook } : {}),
    ...(look.stickers.length > 0 ? { stickerSet: [...look.stickers] } : {}),
  };
  if (Object.keys(merged).length > 0) next = { ...next, look: merged };
  return { editState: next, ...(look.captionStyle !== undefined ? { captionStyle: look.captionStyle } : {}) };
}
