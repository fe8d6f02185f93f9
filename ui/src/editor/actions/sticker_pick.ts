import { is_emoji_sticker } from '../../edit_model/overlays/emoji_sticker';
import { emoji_text, PICKED_STICKER_ANIMATION, picked_sticker_range, sticker_object } from '../../edit_model/overlays/sticker_items';
import { STICKER_IDS, type StickerId, type TimeRange, type WorkingEditState } from '../../edit_model/state/edit_state_types';
import { type ItemRef, place_item, TrackOpError } from '../../edit_model/tracks/overlay_tracks';
import { new_item_id, playhead_bounds } from './new_items';

export const STICKERS_TITLE = 'Stickers and emoji';
export const STICKERS_NOTE = 'Click one to add it at the playhead on an overlay track. Give it a motion in Objects or Text settings.';
export const PROJECT_SET = "This project's set";
export const STICKER_COLOURS = ['#facc15', '#ef4444', '#22c55e', '#2563eb', '#f97316', '#ffffff'] as const;

export const is_sticker_design = (entry: string): entry is StickerId => (STICKER_IDS as readonly string[]).includes(entry);

/** The project's own sticker set (from a template's look), as entries the picker can add. */
export function project_sticker_set(state: WorkingEditState): readonly string[] {
  return (state.look?.stickerSet ?? []).filter((entry) => is_sticker_design(entry) || is_emoji_sticker(entry));
}

export interface StickerPickContext {
  readonly playheadMs: number;
  readonly durationMs: number;
  readonly overlayTracks: boolean;
  readonly makeId?: (kind: string) => string;
}

/**
 * The edit with a picked design or emoji from the playhead for two and a half seconds, popping in
 * and fading out, on a free overlay track or a new one; the item to select, or the sentence when
 * the edit refuses it.
 */
export function with_picked_sticker(state: WorkingEditState, entry: string, context: StickerPickContext): { readonly state: WorkingEditState; readonly ref: ItemRef; readonly range: TimeRange } | TrackOpError {
  const range = picked_sticker_range(context.playheadMs, playhead_bounds(state, context.durationMs));
  const id = (context.makeId ?? new_item_id)('sticker');
  const look = { id, range, animation: PICKED_STICKER_ANIMATION };
  let added: WorkingEditState;
  let ref: ItemRef;
  if (is_sticker_design(entry)) {
    added = { ...state, objects: [...state.objects, sticker_object(state, entry, look)] };
    ref = { group: 'object', id };
  } else if (is_emoji_sticker(entry)) {
    added = { ...state, textOverlays: [...state.textOverlays, emoji_text(entry, look)] };
    ref = { group: 'text', id };
  } else {
    return new TrackOpError('That sticker cannot be added.');
  }
  if (!context.overlayTracks) return { state: added, ref, range };
  const placed = place_item(added, ref, range, 'topmost-free');
  return placed instanceof TrackOpError ? placed : { state: placed, ref, range };
}
