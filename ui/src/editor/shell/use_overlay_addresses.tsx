import { type ReactNode, useCallback, useMemo, useState } from 'react';
import type { EditorCloudMedia, OverlaySource } from '../../common/media/editor_media';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { MediaRecord } from '../../render/media/media_source_types';
import { read_media_records } from '../preview/overlay_media_records';
import { media_objects } from '../../render/media/media_sources';

export interface OverlayAddresses {
  /** The files of the edit's media overlays by media id, for the preview. */
  readonly records: ReadonlyMap<string, MediaRecord>;
  /** Keeps the addresses a picked item came with, so it shows before the library answers. */
  readonly remember: (picked: OverlaySource) => void;
  /** The library's live query of the shown media's addresses; null without the library. */
  readonly resolver: ReactNode;
}

const merged = (known: ReadonlyMap<string, MediaRecord>, more: ReadonlyMap<string, MediaRecord>) => (more.size === 0 ? known : new Map([...known, ...more]));

/** Where the media overlays' files are: what the picker handed over, then what the library answers for the edit's media ids. */
export function useOverlayAddresses(media: EditorCloudMedia | null, editState: WorkingEditState): OverlayAddresses {
  const [records, setRecords] = useState<ReadonlyMap<string, MediaRecord>>(() => new Map());
  const ids = media_objects(editState).map((object) => object.mediaId!);
  const idsKey = [...new Set(ids)].sort().join('\n');
  const mediaIds = useMemo(() => (idsKey === '' ? [] : idsKey.split('\n')), [idsKey]);
  const onUrls = useCallback((answer: unknown) => setRecords((known) => merged(known, read_media_records(answer))), []);
  const remember = useCallback((picked: OverlaySource) => setRecords((known) => merged(known, read_media_records(picked.urls))), []);
  const Resolver = media?.overlay.UrlsResolver;
  return { records, remember, resolver: Resolver === undefined ? null : <Resolver mediaIds={mediaIds} onUrls={onUrls} /> };
}
