import { caption_frame_key } from '../../render/captions/caption_draw';
import type { CaptionOverlay } from '../../render/captions/caption_types';
import type { ItemAnimation, TimeRange } from '../../edit_model/state/edit_state_types';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import type { OverlayLayer } from '../../edit_model/tracks/overlay_layers';
import { playback_step } from './playback_rules';

/** How often a canvas with something moving on it redraws, in ms of media time. */
export const ANIMATION_REDRAW_MS = 12;

const active = (item: TimeRange, t: number) => item.startMs <= t && t < item.endMs;

function animating(item: TimeRange & { readonly animation?: ItemAnimation }, t: number): boolean {
  const { animation } = item;
  if (animation === undefined) return false;
  const entry = animation.in !== undefined && t < item.startMs + animation.in.durationMs;
  const exit = animation.out !== undefined && t >= item.endMs - animation.out.durationMs;
  return entry || exit;
}

const MOVING_OBJECTS: ReadonlySet<string> = new Set(['gif', 'video']);

/**
 * What the overlay monitor shows at source time `t`, as a key that changes only when the picture
 * does; null while something on it moves (a click ripple, an entry or exit, a playing GIF or video,
 * an animated caption word). A burned-in caption's key follows its current word. Nothing shows
 * inside a removed range.
 */
export function monitor_key(
  layers: readonly OverlayLayer[],
  clicksEnabled: boolean,
  keysEnabled: boolean,
  map: EditTimelineMap,
  t: number,
  captions: readonly CaptionOverlay[] = [],
): string | null {
  if (playback_step(map, t).kind !== 'none') return 'removed';
  const ids: string[] = [];
  for (const caption of captions) {
    if (!active(caption, t)) continue;
    const key = caption_frame_key(caption, t);
    if (key === null) return null;
    ids.push(`c:${key}`);
  }
  for (const layer of layers) {
    for (const text of layer.texts) {
      if (text.template !== undefined || !active(text, t)) continue;
      if (animating(text, t)) return null;
      ids.push(`t:${text.id}`);
    }
    for (const object of layer.objects) {
      if (!active(object, t)) continue;
      if (animating(object, t) || MOVING_OBJECTS.has(object.kind)) return null;
      ids.push(`o:${object.id}`);
    }
    if (clicksEnabled && layer.clicks.some((click) => active(click, t))) return null;
    if (keysEnabled) for (const key of layer.keys) if (active(key, t)) ids.push(`k:${key.id}`);
  }
  return ids.join('|');
}

/** The titles' key: which titles show; null while one plays (it moves in and out). */
export function titles_key(layers: readonly OverlayLayer[], t: number, playing: boolean): string | null {
  const shown = layers.flatMap((layer) => layer.texts.filter((text) => text.template !== undefined && active(text, t)).map((text) => text.id));
  if (playing && shown.length > 0) return null;
  return shown.join('|');
}

/** Whether a canvas must draw again: new inputs, a new key, or, without a key, time moving on. */
export function needs_redraw(last: { readonly key: string | null; readonly t: number; readonly version: number } | null, key: string | null, t: number, version: number): boolean {
  if (last === null || last.version !== version) return true;
  if (key !== null) return key !== last.key;
  return t - last.t >= ANIMATION_REDRAW_MS || t < last.t;
}
