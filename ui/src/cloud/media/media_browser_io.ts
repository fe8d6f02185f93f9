import type { MediaKind } from '../../common/media/media_kinds';
import { put_file } from '../../common/cloud/put_file';
import { type MediaMetadata, MediaUploadError, type PutFile } from './media_upload';

const METADATA_WAIT_MS = 15_000;

/** A clip's or sound's length and a clip's frame size from a media element; nothing after 15 s or on an error. */
function element_metadata(file: File, kind: 'video' | 'audio'): Promise<MediaMetadata> {
  return new Promise((resolve) => {
    const element = document.createElement(kind);
    const address = URL.createObjectURL(file);
    const done = (metadata: MediaMetadata) => {
      clearTimeout(timer);
      element.removeAttribute('src');
      URL.revokeObjectURL(address);
      resolve(metadata);
    };
    const timer = setTimeout(() => done({}), METADATA_WAIT_MS);
    element.preload = 'metadata';
    element.onerror = () => done({});
    element.onloadedmetadata = () => {
      const duration = element.duration;
      const durationMs = Number.isFinite(duration) && duration > 0 ? Math.round(duration * 1000) : undefined;
      const size = element instanceof HTMLVideoElement && element.videoWidth > 0 ? { width: element.videoWidth, height: element.videoHeight } : {};
      done({ ...(durationMs === undefined ? {} : { durationMs }), ...size });
    };
    element.src = address;
  });
}

function image_metadata(file: File): Promise<MediaMetadata> {
  return new Promise((resolve) => {
    const image = new Image();
    const address = URL.createObjectURL(file);
    const done = (metadata: MediaMetadata) => {
      URL.revokeObjectURL(address);
      resolve(metadata);
    };
    image.onload = () => done({ width: image.naturalWidth, height: image.naturalHeight });
    image.onerror = () => done({});
    image.src = address;
  });
}

/** Reads what the page can learn of a file before it is sent. */
export function read_media_metadata(file: File, kind: MediaKind): Promise<MediaMetadata> {
  return kind === 'video' || kind === 'audio' ? element_metadata(file, kind) : image_metadata(file);
}

/** Sends the bytes with one HTTP PUT, so the page hears how far it got. */
export const put_with_progress: PutFile = async (url, file, contentType, onProgress) => {
  const sent = await put_file(url, file, contentType, onProgress);
  if (sent.ok) return;
  throw new MediaUploadError(sent.status === null ? 'The upload failed. Check your connection and try again.' : `The upload failed (${sent.status}). Try again.`);
};
