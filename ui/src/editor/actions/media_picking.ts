import type { MediaKind } from '../../common/media/media_kinds';
import { media_object, type PickedMedia, replaced_media } from '../../edit_model/overlays/media_objects';
import { place_item, TrackOpError } from '../../edit_model/tracks/overlay_tracks';
import type { EditorDocument } from '../shell/editor_document';
import type { Point } from './new_items';
import { new_item_id } from './new_items';

export const MEDIA_TILES = ['pictures', 'gifs', 'video-overlays'] as const;
export type MediaTile = (typeof MEDIA_TILES)[number];
export const is_media_tile = (tile: string): tile is MediaTile => (MEDIA_TILES as readonly string[]).includes(tile);

/** What the media picker is open for: a new item from a tile (at the playhead or a dropped point), or another item for an object. */
export type MediaPick = { readonly kind: 'add'; readonly tile: MediaTile; readonly point: Point | null } | { readonly kind: 'replace'; readonly objectId: string };

const PICKERS: Readonly<Record<MediaTile, { readonly title: string; readonly kinds: readonly MediaKind[]; readonly gifSearch: boolean }>> = {
  pictures: { title: 'Add a picture', kinds: ['picture'], gifSearch: false },
  gifs: { title: 'Add a GIF', kinds: ['gif'], gifSearch: true },
  'video-overlays': { title: 'Add a video overlay', kinds: ['video'], gifSearch: false },
};

/** The picker's title, the kinds it lists and whether it opens on the GIF search. */
export function picker_options(pick: MediaPick): { readonly title: string; readonly kinds: readonly MediaKind[]; readonly gifSearch: boolean } {
  return pick.kind === 'add' ? PICKERS[pick.tile] : { title: 'Replace the media', kinds: ['picture', 'gif', 'video'], gifSearch: false };
}

export interface PlacingContext {
  readonly playheadMs: number;
  readonly durationMs: number;
  readonly frameAspect: number;
  readonly overlayTracks: boolean;
}

/**
 * The document with the picked item placed (on a free overlay track or a new one) or shown in
 * the object being replaced, and the id to select; the sentence when the edit refuses it.
 */
export function with_picked_media(document: EditorDocument, picked: PickedMedia, pick: MediaPick, context: PlacingContext): { readonly document: EditorDocument; readonly id: string } | TrackOpError {
  const state = document.editState;
  if (pick.kind === 'replace') {
    const objects = state.objects.map((object) => (object.id === pick.objectId ? replaced_media(object, picked) : object));
    return { document: { ...document, editState: { ...state, objects } }, id: pick.objectId };
  }
  const id = new_item_id(picked.kind === 'picture' ? 'image' : picked.kind);
  const made = media_object(picked, { startMs: null, playheadMs: context.playheadMs, durationMs: context.durationMs, point: pick.point, frameAspect: context.frameAspect }, state.objects, id);
  if ('error' in made) return new TrackOpError(made.error);
  const added = { ...state, objects: [...state.objects, made] };
  if (!context.overlayTracks) return { document: { ...document, editState: added }, id };
  const placed = place_item(added, { group: 'object', id }, made, 'topmost-free');
  return placed instanceof TrackOpError ? placed : { document: { ...document, editState: placed }, id };
}
