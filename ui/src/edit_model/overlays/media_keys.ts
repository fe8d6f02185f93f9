import type { WorkingEditState } from '../state/edit_state_types';
import { is_record } from '../state/edit_values';
import { is_media_id } from '../state/object_normalize';
import { hidden_item_keys } from '../tracks/overlay_layers';
import { placement_key } from '../tracks/track_form';
import { is_track_form } from '../tracks/track_form_of';

export type MediaRendition = 'original' | 'mp4' | 'proxy';

const MEDIA_PREFIX = 'media:';
const MEDIA_KINDS = ['image', 'gif', 'video'];

/** The key of a media file's address in the map the editor and renderer receive. */
export function media_key(id: string, rendition: MediaRendition = 'original'): string {
  return rendition === 'original' ? `${MEDIA_PREFIX}${id}` : `${MEDIA_PREFIX}${id}#${rendition}`;
}

export type MediaAddresses = Partial<Record<MediaRendition, string>>;

function parse_media_key(key: string): { id: string; rendition: MediaRendition } | null {
  if (!key.startsWith(MEDIA_PREFIX)) return null;
  const [id = '', rendition, ...rest] = key.slice(MEDIA_PREFIX.length).split('#');
  if (rest.length > 0 || !is_media_id(id)) return null;
  if (rendition === undefined) return { id, rendition: 'original' };
  return rendition === 'mp4' || rendition === 'proxy' ? { id, rendition } : null;
}

/** The addresses of each media id, by rendition, from a flat map. */
export function media_addresses(map: Readonly<Record<string, string>>): Map<string, MediaAddresses> {
  const byId = new Map<string, MediaAddresses>();
  for (const [key, address] of Object.entries(map)) {
    const parsed = parse_media_key(key);
    if (parsed === null) continue;
    byId.set(parsed.id, { ...byId.get(parsed.id), [parsed.rendition]: address });
  }
  return byId;
}

/** The ordinary graphic assets of a flat map: the keys without the media prefix. */
export function graphic_addresses(map: Readonly<Record<string, string>>): Map<string, string> {
  return new Map(Object.entries(map).filter(([key]) => !key.startsWith(MEDIA_PREFIX)));
}

/** The flat map again from addresses by media id. */
export function media_address_map(by_id: ReadonlyMap<string, MediaAddresses>): Record<string, string> {
  const map: Record<string, string> = {};
  for (const [id, addresses] of by_id) {
    for (const rendition of ['original', 'mp4', 'proxy'] as const) {
      const address = addresses[rendition];
      if (address !== undefined) map[media_key(id, rendition)] = address;
    }
  }
  return map;
}

/**
 * The media ids of image, GIF and video overlays, each once, in order; with `visible_only`, items
 * on hidden tracks are left out.
 */
export function referenced_media_ids(state: unknown, visible_only = false): string[] {
  const ids = new Set<string>();
  const take = (item: unknown) => {
    if (is_record(item) && MEDIA_KINDS.includes(item.kind as string) && is_media_id(item.mediaId)) ids.add(item.mediaId);
  };
  if (is_track_form(state)) {
    for (const track of state.tracks) {
      if (!is_record(track) || track.type !== 'overlay' || (visible_only && track.hidden === true)) continue;
      if (Array.isArray(track.items)) track.items.forEach(take);
    }
    return [...ids];
  }
  const working = state as Partial<WorkingEditState>;
  const hidden = visible_only ? hidden_item_keys(working) : new Set<string>();
  const placement = working.timeline?.placement ?? {};
  for (const object of working.objects ?? []) {
    const key = placement_key('object', object.id);
    const onHiddenDefault = placement[key] === undefined && hidden.has('object:*');
    if (hidden.has(key) || onHiddenDefault) continue;
    take(object);
  }
  return [...ids];
}
