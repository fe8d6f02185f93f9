import { type ReactNode, useCallback, useMemo, useState } from 'react';
import type { AudioItem, EditorCloudMedia } from '../../common/media/editor_media';
import { audio_media_ids } from '../../edit_model/audio/audio_tracks';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { read_media_records } from '../preview/overlay_media_records';

export interface AudioAddresses {
  /** The sounds of the library that the edit's clips play, by media id. */
  readonly addresses: ReadonlyMap<string, string>;
  /** Keeps the address a picked or saved sound came with, so it plays before the library answers. */
  readonly remember: (item: AudioItem) => void;
  /** The library's live query of those addresses; null without the library. */
  readonly resolver: ReactNode;
}

function read_addresses(answer: unknown): Map<string, string> {
  const addresses = new Map<string, string>();
  for (const [id, record] of read_media_records(answer)) {
    const address = record.original ?? record.mp4 ?? record.proxy;
    if (address !== undefined) addresses.set(id, address);
  }
  return addresses;
}

const merged = (known: ReadonlyMap<string, string>, more: ReadonlyMap<string, string>) => (more.size === 0 ? known : new Map([...known, ...more]));

/** Where the edit's sounds of the library are: what the picker or the recorder handed over, then what the library answers. */
export function useAudioAddresses(media: EditorCloudMedia | null, editState: WorkingEditState): AudioAddresses {
  const [addresses, setAddresses] = useState<ReadonlyMap<string, string>>(() => new Map());
  const idsKey = audio_media_ids(editState).sort().join('\n');
  const mediaIds = useMemo(() => (idsKey === '' ? [] : idsKey.split('\n')), [idsKey]);
  const onUrls = useCallback((answer: unknown) => setAddresses((known) => merged(known, read_addresses(answer))), []);
  const remember = useCallback((item: AudioItem) => {
    if (item.url !== null && item.url !== '') setAddresses((known) => merged(known, new Map([[item.id, item.url!]])));
  }, []);
  const Resolver = media?.audio.UrlsResolver;
  return { addresses, remember, resolver: Resolver === undefined ? null : <Resolver mediaIds={mediaIds} onUrls={onUrls} /> };
}
