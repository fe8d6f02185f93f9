import type { OverlayObject } from '../edit_model/state/edit_state_types';
import { visible_layers } from '../edit_model/tracks/overlay_layers';
import { DEFAULT_ACCENT } from '../edit_model/look/colour_operations';
import { draw_caption_overlay } from './captions/caption_draw';
import { draw_click_ripple, draw_key_badge } from './interaction_draw';
import { draw_media_object, is_media_object } from './media_overlay_draw';
import { frame_point } from './point_mapping';
import type { FrameGeometry, RenderInput, RenderSources } from './render_types';
import { draw_shape_object } from './shape_draw';
import { draw_text_overlay } from './text_overlay_draw';
import { draw_title_overlay } from './titles/title_draw';

const NONE = new Map();

export interface OverlayOptions {
  /** Whether title cards and lower thirds are drawn; they are unless this is false. */
  readonly titles?: boolean;
  /** The time a title is drawn at, by overlay id, where it is not the frame's (a still preview of a title). */
  readonly titleTimes?: Readonly<Record<string, number>>;
  /** The accent of titles whose template has none: the application's brand colour. */
  readonly brandColor?: string;
}

const active = (item: { readonly startMs: number; readonly endMs: number }, time: number) => item.startMs <= time && time < item.endMs;

/** Objects in drawing order: by depth, ties by id. */
export function by_depth(a: OverlayObject, b: OverlayObject): number {
  return a.zIndex - b.zIndex || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);
}

/** Whether `draw_overlays` draws anything at `time`: a text, caption, object, click, key or title showing. */
export function has_overlays_at(input: RenderInput, time: number, options: OverlayOptions = {}): boolean {
  const { state } = input;
  const { interactions } = state;
  if (input.captions.some((caption) => active(caption, time))) return true;
  return visible_layers(state, input.layers).some(
    (layer) =>
      layer.texts.some((text) => active(text, text.template !== undefined ? (options.titleTimes?.[text.id] ?? time) : time)) ||
      layer.objects.some((object) => active(object, time)) ||
      (interactions.clicksEnabled && layer.clicks.some((click) => active(click, time))) ||
      (interactions.keysEnabled && layer.keys.some((key) => active(key, time))),
  );
}

/**
 * The overlays of one frame over its base layer, never zoomed with the screen: per visible
 * overlay track its texts, its objects by depth, its click ripples and its key badges; the
 * captions above the first track's texts (or alone when no track shows); last the titles.
 */
export function draw_overlays(
  context: CanvasRenderingContext2D,
  input: RenderInput,
  geometry: FrameGeometry,
  sources: RenderSources,
  time: number,
  options: OverlayOptions = {},
): void {
  const { state } = input;
  const { width, height } = geometry;
  const aspectSet = state.outputAspect !== undefined;
  const { interactions } = state;
  const graphics = sources.graphics ?? NONE;
  const media = sources.media ?? NONE;
  const captions = () => {
    for (const caption of input.captions) if (active(caption, time)) draw_caption_overlay(context, caption, width, height, time, state.outputAspect, input.bitmaps);
  };
  const layers = visible_layers(state, input.layers);
  layers.forEach((layer, index) => {
    for (const text of layer.texts) {
      if (text.template === undefined && active(text, time)) draw_text_overlay(context, text, width, height, time, aspectSet, input.bitmaps);
    }
    if (index === 0) captions();
    const objects = layer.objects.filter((object) => active(object, time)).sort(by_depth);
    for (const object of objects) {
      if (is_media_object(object)) draw_media_object(context, object, width, height, time, media);
      else draw_shape_object(context, object, width, height, time, graphics);
    }
    if (interactions.clicksEnabled) {
      for (const click of layer.clicks) {
        if (!active(click, time)) continue;
        const point = aspectSet ? frame_point(geometry, click) : click;
        draw_click_ripple(context, click, point.x * width, point.y * height, width, height, time);
      }
    }
    if (interactions.keysEnabled) {
      for (const key of layer.keys) if (active(key, time)) draw_key_badge(context, key, interactions.keyStyle, width, height, input.bitmaps);
    }
  });
  if (layers.length === 0) captions();
  if (options.titles === false) return;
  for (const layer of layers) {
    for (const text of layer.texts) {
      const at = options.titleTimes?.[text.id] ?? time;
      if (text.template !== undefined && active(text, at)) draw_title_overlay(context, text, width, height, at, options.brandColor ?? DEFAULT_ACCENT);
    }
  }
}
