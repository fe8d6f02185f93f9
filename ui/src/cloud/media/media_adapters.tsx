import { type ReactNode, useEffect } from 'react';
import type { AudioItem, EditorCloudMedia, MediaPickerOpener, MediaWrap, OverlaySource, UrlsResolverProps } from '../../common/media/editor_media';
import type { BackendClient } from '../../common/cloud/backend_client';
import { useBackendQuery } from '../../common/cloud/backend_scope';
import type { MediaKind } from '../../common/media/media_kinds';
import { MediaPicker } from './media_picker';
import type { MediaItem } from './media_item';
import { put_with_progress, read_media_metadata } from './media_browser_io';
import { upload_media_file, MediaUploadError, type MediaUploadDeps, type PutFile } from './media_upload';

export function overlay_source(item: MediaItem): OverlaySource | null {
  if (item.kind === 'audio') return null;
  const urls = { ...(item.url === null ? {} : { original: item.url }), ...(item.giphyMp4Url === null ? {} : { mp4: item.giphyMp4Url }) };
  return { id: item.id, kind: item.kind, name: item.name, width: item.width, height: item.height, durationMs: item.durationMs > 0 ? item.durationMs : null, urls: { [item.id]: urls } };
}

export function audio_item(item: MediaItem): AudioItem {
  return { id: item.id, name: item.name, durationMs: item.durationMs > 0 ? item.durationMs : null, url: item.url };
}

/** The ids a resolver asks for: each once, in order. */
export function resolver_ids(mediaIds: readonly string[]): string[] {
  return [...new Set(mediaIds)].sort();
}

function LiveUrls({ query, videoId, ids, onUrls }: { readonly query: string; readonly videoId: string | undefined; readonly ids: readonly string[]; readonly onUrls: (answer: unknown) => void }) {
  const answer = useBackendQuery(query, { ...(videoId === undefined ? {} : { videoId }), mediaIds: [...ids] });
  useEffect(() => {
    if (answer !== undefined) onUrls(answer);
  }, [answer, onUrls]);
  return null;
}

type Wrap = MediaWrap;

function resolver(query: string, videoId: string | undefined, wrap: Wrap) {
  return function UrlsResolver({ mediaIds, onUrls }: UrlsResolverProps) {
    const ids = resolver_ids(mediaIds);
    // No ids, no query: a project without media asks the backend nothing.
    return ids.length === 0 ? null : <>{wrap(<LiveUrls query={query} videoId={videoId} ids={ids} onUrls={onUrls} />)}</>;
  };
}

const OVERLAY_KINDS: readonly MediaKind[] = ['picture', 'gif', 'video'];
const keep = (content: ReactNode) => content;

/**
 * What the editor needs to place pictures, GIFs and clips of the shelf: their live addresses, a
 * picker and, given the backend client, the upload of a picture.
 */
export function overlayMediaAdapter(videoId?: string, wrap: Wrap = keep, upload?: { readonly client: BackendClient; readonly put?: PutFile; readonly readMetadata?: MediaUploadDeps['readMetadata'] }): EditorCloudMedia['overlay'] {
  const uploadPicture =
    upload === undefined
      ? undefined
      : async (file: File): Promise<OverlaySource> => {
          const item = await upload_media_file({ client: upload.client, readMetadata: upload.readMetadata ?? read_media_metadata, put: upload.put ?? put_with_progress }, file, ['picture'], () => undefined);
          const source = overlay_source(item);
          if (source === null) throw new MediaUploadError('The upload failed. Try again.');
          return source;
        };
  return {
    ...(uploadPicture === undefined ? {} : { uploadPicture }),
    UrlsResolver: resolver('mediaOverlays:sources', videoId, wrap),
    Picker: function OverlayPicker({ open, onOpenChange, onPick, kinds = OVERLAY_KINDS, initialTab, title }: MediaPickerOpener<OverlaySource>) {
      if (!open) return null;
      return (
        <>
          {wrap(
            <MediaPicker
              kinds={kinds}
              firstTab={initialTab}
              title={title}
              onClose={() => onOpenChange(false)}
              onPick={(item) => {
                const source = overlay_source(item);
                if (source !== null) onPick(source);
              }}
            />,
          )}
        </>
      );
    },
  };
}

/**
 * What the editor needs for sounds of the shelf: their live addresses, a picker limited to audio,
 * and the upload of a recording made in the editor.
 */
export function audioMediaAdapter(client: BackendClient, options: { readonly videoId?: string; readonly wrap?: Wrap; readonly desktop: boolean; readonly openMicrophoneSettings: () => void; readonly put?: PutFile }): EditorCloudMedia['audio'] {
  const wrap = options.wrap ?? keep;
  const saveRecording = async (recording: Blob, durationMs: number, fileName = 'Recording.wav'): Promise<AudioItem> => {
    const file = new File([recording], fileName, { type: recording.type === '' ? 'audio/wav' : recording.type });
    const item = await upload_media_file({ client, readMetadata: async () => ({ durationMs }), put: options.put ?? put_with_progress }, file, ['audio'], () => undefined);
    if (item.kind !== 'audio') throw new MediaUploadError('The upload failed. Try again.');
    return audio_item(item);
  };
  return {
    UrlsResolver: resolver('audioTracks:mediaUrls', options.videoId, wrap),
    Picker: function AudioPicker({ open, onOpenChange, onPick, initialTab }: MediaPickerOpener<AudioItem>) {
      if (!open) return null;
      return <>{wrap(<MediaPicker kinds={['audio']} firstTab={initialTab} title="Choose audio" onClose={() => onOpenChange(false)} onPick={(item) => onPick(audio_item(item))} />)}</>;
    },
    saveRecording,
    desktop: options.desktop,
    openMicrophoneSettings: options.openMicrophoneSettings,
  };
}
