import type { Point, Rect } from '../../common/frame_paint';
import { by_depth } from '../../render/overlays';
import type { ClickItem, KeyItem, TextOverlay } from '../../edit_model/state/edit_state_types';
import type { OverlayLayer } from '../../edit_model/tracks/overlay_layers';

/** An overlay item where it shows on the picture, in fractions of the frame, for the pointer to land on. */
export interface HitTarget {
  readonly kind: 'text' | 'object' | 'click' | 'key';
  readonly id: string;
  readonly rect: Rect;
  /** Degrees, about the centre. */
  readonly rotation: number;
  readonly round: boolean;
}

/** Where texts and key badges show, in pixels of a frame `width` × `height`: measured as the compositor lays them out. */
export interface TargetMeasures {
  readonly width: number;
  readonly height: number;
  readonly text: (text: TextOverlay) => Rect;
  readonly key: (key: KeyItem) => Rect;
  /** A click's point as the compositor draws it, in fractions of the frame. */
  readonly clickPoint: (click: ClickItem) => Point;
}

const active = (item: { readonly startMs: number; readonly endMs: number }, t: number) => item.startMs <= t && t < item.endMs;

/**
 * The items showing at `t`, in the compositor's order (per layer its texts, its objects by depth,
 * its clicks and its key badges), so that the one drawn in front is the one on top. Titles are
 * drawn on their own and are not here; clicks and keys only while they are shown.
 */
export function hit_targets(layers: readonly OverlayLayer[], t: number, shown: { readonly clicks: boolean; readonly keys: boolean }, measures: TargetMeasures): HitTarget[] {
  const { width, height } = measures;
  const fractions = (rect: Rect): Rect => ({ x: rect.x / width, y: rect.y / height, width: rect.width / width, height: rect.height / height });
  const targets: HitTarget[] = [];
  for (const layer of layers) {
    for (const text of layer.texts) {
      if (text.template === undefined && active(text, t)) targets.push({ kind: 'text', id: text.id, rect: fractions(measures.text(text)), rotation: 0, round: false });
    }
    for (const object of layer.objects.filter((entry) => active(entry, t)).sort(by_depth)) {
      const rect = { x: object.x - object.width / 2, y: object.y - object.height / 2, width: object.width, height: object.height };
      targets.push({ kind: 'object', id: object.id, rect, rotation: object.rotation, round: object.kind === 'ellipse' });
    }
    if (shown.clicks) {
      for (const click of layer.clicks) {
        if (!active(click, t)) continue;
        const point = measures.clickPoint(click);
        const side = (2 * click.size * Math.min(width, height)) / 1080;
        targets.push({ kind: 'click', id: click.id, rect: { x: point.x - side / 2 / width, y: point.y - side / 2 / height, width: side / width, height: side / height }, rotation: 0, round: true });
      }
    }
    if (shown.keys) {
      for (const key of layer.keys) if (active(key, t)) targets.push({ kind: 'key', id: key.id, rect: fractions(measures.key(key)), rotation: 0, round: false });
    }
  }
  return targets;
}

/**
 * Whether an item's box reaches under a button of `button` size (fractions of the frame) centred
 * on the picture, so that the button would hide the item from the pointer. Boxes that only touch
 * its edge leave it free.
 */
export function middle_taken(targets: readonly HitTarget[], button: { readonly width: number; readonly height: number }): boolean {
  const left = 0.5 - button.width / 2;
  const top = 0.5 - button.height / 2;
  return targets.some(({ rect }) => rect.x < left + button.width && left < rect.x + rect.width && rect.y < top + button.height && top < rect.y + rect.height);
}
