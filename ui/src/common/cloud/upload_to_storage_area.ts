import type { BackendClient } from './backend_client';
import { put_file, type PutOutcome } from './put_file';

export interface StorageArea {
  /** Hands out an upload address and a key: "r2:generateUploadUrl". */
  readonly generateUploadUrl: string;
  /** Records the stored file's metadata by its key: "r2:syncMetadata". */
  readonly syncMetadata: string;
}

export const R2: StorageArea = { generateUploadUrl: 'r2:generateUploadUrl', syncMetadata: 'r2:syncMetadata' };

export class StorageUploadError extends Error {}

type Put = (url: string, file: Blob, contentType: string, onProgress: (share: number) => void) => Promise<PutOutcome>;

function field(reply: unknown, key: string): string | null {
  const value = typeof reply === 'object' && reply !== null ? (reply as Record<string, unknown>)[key] : undefined;
  return typeof value === 'string' && value !== '' ? value : null;
}

/** Puts a file in a storage area of the backend and gives its key, the storage id the backend then refers to. */
export async function upload_to_storage_area(client: BackendClient, area: StorageArea, file: Blob, onProgress: (share: number) => void = () => undefined, put: Put = put_file): Promise<string> {
  const reply = await client.mutation(area.generateUploadUrl, {});
  const url = typeof reply === 'string' ? reply : field(reply, 'url');
  const key = field(reply, 'key');
  if (url === null || key === null) throw new StorageUploadError('Failed to upload file');
  const sent = await put(url, file, file.type || 'application/octet-stream', onProgress);
  if (!sent.ok) throw new StorageUploadError(sent.status === null ? 'Failed to upload file' : `Failed to upload file: ${sent.statusText}`);
  await client.mutation(area.syncMetadata, { key });
  return key;
}
