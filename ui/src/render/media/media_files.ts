import type { OverlayObject } from '../../edit_model/state/edit_state_types';
import type { MediaMode, MediaRecord } from './media_source_types';

export type OpenedAs = 'picture' | 'gif' | 'video';

/** The file a media overlay plays and what it is opened as; null when its record has no such file. */
export function overlay_file(object: Pick<OverlayObject, 'kind'>, record: MediaRecord | undefined, mode: MediaMode): { address: string; as: OpenedAs } | null {
  const pick = (address: string | undefined, as: OpenedAs) => (address !== undefined && address !== '' ? { address, as } : null);
  if (record === undefined) return null;
  switch (object.kind) {
    case 'image':
      return pick(record.original, 'picture');
    case 'gif':
      return pick(record.mp4, 'video') ?? pick(record.original, 'gif');
    case 'video':
      return mode === 'preview' ? (pick(record.proxy, 'video') ?? pick(record.original, 'video')) : (pick(record.original, 'video') ?? pick(record.proxy, 'video'));
    default:
      return null;
  }
}

/** The word the load message uses for an overlay's kind. */
export function kind_word(kind: string): 'picture' | 'GIF' | 'video' {
  return kind === 'gif' ? 'GIF' : kind === 'video' ? 'video' : 'picture';
}
