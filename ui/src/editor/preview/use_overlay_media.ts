import { useEffect, useMemo, useState } from 'react';
import { toast } from '../../common/ui/toast';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { MediaRecord, MediaSource, OverlayVideo } from '../../render/media/media_source_types';
import { media_objects, open_media_sources } from '../../render/media/media_sources';
import { media_sources_key } from './overlay_media_records';

export interface OverlayMedia {
  /** By media id for pictures and GIFs, by "item:{overlay id}" for clips, as the renderer reads them. */
  readonly sources: ReadonlyMap<string, MediaSource>;
  readonly videos: readonly OverlayVideo[];
  /** Raised each time a source opens, so that the picture is drawn again. */
  readonly version: number;
}

const NO_MEDIA: OverlayMedia = { sources: new Map(), videos: [], version: 0 };

/**
 * The media overlays' pictures, GIFs and clips opened for the preview from their addresses,
 * opened again only when which media is shown changes, and released on unmount. A file that
 * cannot be opened is said once and the others still show.
 */
export function useOverlayMedia(editState: WorkingEditState, records: ReadonlyMap<string, MediaRecord>): OverlayMedia {
  const objects = media_objects(editState);
  const key = media_sources_key(objects, records);
  const [opened, setOpened] = useState<OverlayMedia>(NO_MEDIA);
  // The edit and the addresses as they were when the key last changed; later edits change nothing opened.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const wanted = useMemo(() => ({ state: editState, records, empty: objects.length === 0 }), [key]);
  useEffect(() => {
    if (wanted.empty) {
      setOpened(NO_MEDIA);
      return;
    }
    let version = 0;
    const media = open_media_sources(wanted.state, wanted.records, {
      mode: 'preview',
      onReady: () => setOpened({ sources: media.sources, videos: media.videos, version: (version += 1) }),
      onFailed: (_object, message) => toast.error(message, { id: `overlay-media-${message}` }),
    });
    setOpened({ sources: media.sources, videos: media.videos, version });
    return () => media.dispose();
  }, [wanted]);
  return opened;
}
