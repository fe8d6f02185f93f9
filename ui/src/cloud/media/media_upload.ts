import type { BackendClient } from '../../common/cloud/backend_client';
import { check_media_file } from '../../common/media/media_check';
import { file_content_type, type MediaKind } from '../../common/media/media_kinds';
import { media_title_from_file } from '../../common/media/media_names';
import { read_media_item, type MediaItem } from './media_item';

/** What a file's own metadata says: a clip's or a sound's length, a picture's or clip's size. */
export interface MediaMetadata {
  readonly durationMs?: number;
  readonly width?: number;
  readonly height?: number;
}

/** Sends a file's bytes to an upload address, reporting the share sent so far (0 to 1). */
export type PutFile = (url: string, file: Blob, contentType: string, onProgress: (share: number) => void) => Promise<void>;

export interface MediaUploadDeps {
  readonly client: BackendClient;
  readonly readMetadata: (file: File, kind: MediaKind) => Promise<MediaMetadata>;
  readonly put: PutFile;
}

/** A failed upload with the sentence for the user. */
export class MediaUploadError extends Error {}

/** Progress stays at 97 % until the backend has registered the item. */
const HELD_AT = 97;

function text_field(reply: unknown, key: string): string | null {
  const value = typeof reply === 'object' && reply !== null ? (reply as Record<string, unknown>)[key] : undefined;
  return typeof value === 'string' && value !== '' ? value : null;
}

/**
 * Puts one file on the media shelf: checks its kind and size, reads its metadata and checks again
 * (lengths and picture sizes), sends the bytes to the address the backend hands out and registers
 * the item. Progress goes from 0 to 100; a refusal throws before anything is sent.
 */
export async function upload_media_file(deps: MediaUploadDeps, file: File, kinds: readonly MediaKind[], onProgress: (percent: number) => void): Promise<MediaItem> {
  const contentType = file_content_type(file);
  const first = check_media_file({ contentType, sizeBytes: file.size, allowedKinds: kinds, requireDuration: false });
  if (!first.ok) throw new MediaUploadError(first.message);
  const metadata = await deps.readMetadata(file, first.media.kind);
  const checked = check_media_file({ contentType, sizeBytes: file.size, allowedKinds: kinds, ...metadata });
  if (!checked.ok) throw new MediaUploadError(checked.message);

  const prepared = await deps.client.mutation('media:prepareUpload', { contentType: checked.media.contentType, sizeBytes: checked.media.sizeBytes, kinds: [...kinds] });
  const uploadUrl = text_field(prepared, 'uploadUrl');
  const storageId = text_field(prepared, 'storageId');
  if (uploadUrl === null || storageId === null) throw new MediaUploadError('The upload failed. Try again.');
  const sendType = text_field(prepared, 'contentType') ?? checked.media.contentType;
  onProgress(0);
  await deps.put(uploadUrl, file, sendType, (share) => onProgress(Math.min(HELD_AT, Math.round(share * 100))));

  const { durationMs, width, height } = checked.media;
  const saved = await deps.client.action('media:finishUpload', {
    storageId,
    name: media_title_from_file(file.name),
    kinds: [...kinds],
    ...(durationMs === undefined ? {} : { durationMs }),
    ...(width === undefined ? {} : { width }),
    ...(height === undefined ? {} : { height }),
  });
  const item = read_media_item(saved);
  if (item === null) throw new MediaUploadError('The upload failed. Try again.');
  onProgress(100);
  return item;
}
