// Stickers as items of the edit: a vector design drawn as an object, or up to eight emoji drawn as text.
import { aspect_ratio } from '../look/output_aspect';
import type { ItemAnimation, OverlayObject, StickerId, TextOverlay, TimeRange, WorkingEditState } from '../state/edit_state_types';
import { round_to } from '../state/edit_values';
import { top_z_index } from './object_order';
import { range_at_playhead, type PlayheadBounds } from './playhead_range';
import { sticker_height, STICKERS } from './stickers';

/** Where and how a new sticker shows; each absent field takes the design's or the emoji's default. */
export interface StickerLook {
  readonly id: string;
  readonly range: TimeRange;
  readonly x?: number | undefined;
  readonly y?: number | undefined;
  /** Width as a fraction of the frame, 0.03 to 0.9. */
  readonly size?: number | undefined;
  readonly colour?: string | undefined;
  readonly rotation?: number | undefined;
  readonly animation?: ItemAnimation | undefined;
}

/** How long a sticker picked in the editor shows, and how far before the end it may start at most. */
export const PICKED_STICKER_MS = 2500;
export const PICKED_STICKER_END_ROOM_MS = 200;
/** A picked sticker pops in and fades out. */
export const PICKED_STICKER_ANIMATION: ItemAnimation = { in: { type: 'pop', durationMs: 300 }, out: { type: 'fade', durationMs: 300 } };

/** The range of a sticker picked at the playhead. */
export function picked_sticker_range(playheadMs: number, bounds: PlayheadBounds): TimeRange {
  return range_at_playhead(playheadMs, PICKED_STICKER_MS, PICKED_STICKER_END_ROOM_MS, bounds);
}

const animated = (look: StickerLook) => (look.animation !== undefined ? { animation: look.animation } : {});

/** A design as an object above the edit's others, its height following the frame's aspect. */
export function sticker_object(state: WorkingEditState, design: StickerId, look: StickerLook): OverlayObject {
  const style = STICKERS[design];
  const width = Math.min(0.9, Math.max(0.03, look.size ?? style.width));
  return {
    id: look.id,
    kind: 'sticker',
    sticker: design,
    ...look.range,
    x: look.x ?? 0.72,
    y: look.y ?? 0.3,
    width,
    height: round_to(sticker_height(design, width, aspect_ratio(state.outputAspect)), 4),
    rotation: look.rotation ?? 0,
    opacity: 1,
    zIndex: top_z_index(state.objects),
    fill: look.colour ?? style.fill,
    stroke: 'transparent',
    strokeWidth: 0,
    textColor: style.textColor,
    ...animated(look),
  };
}

/** Emoji as a text item without a band; the size scales its font from the emoji's usual 120. */
export function emoji_text(emoji: string, look: StickerLook): TextOverlay {
  const scale = look.size !== undefined ? Math.min(2, Math.max(0.3, look.size / 0.12)) : 1;
  return {
    id: look.id,
    ...look.range,
    text: emoji.trim(),
    x: look.x ?? 0.75,
    y: look.y ?? 0.3,
    fontSize: Math.round(Math.min(160, 120 * scale)),
    color: '#ffffff',
    background: 'transparent',
    style: { font: 'sans', weight: 400 },
    ...animated(look),
  };
}
