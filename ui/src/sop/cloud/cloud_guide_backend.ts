import type { BackendClient } from '../../common/cloud/backend_client';
import { is_record } from '../../common/guide/capture_event';
import { measure_picture } from '../../common/guide/guide_image_services';
import { normalize_sop_document } from '../../common/guide/normalize_sop_document';
import { recognized_lines } from '../editor/recognized_lines';
import type { SopEditorBackend } from '../editor/sop_editor_backend';
import { read_asset_urls } from './guide_cloud_model';
import type { GuideCloudOps } from './guide_cloud_ops';

export const GUIDE_DELETED = 'This guide was deleted.';
const UNREADABLE = 'This guide could not be read';
// The backend's refusal of a save whose expected revision is not the draft's any more: its code, or its words.
const CONFLICT_CODE = 'SOP_CONFLICT';
const CHANGED = /SOP_CONFLICT|changed in another tab/i;

/** What the cloud guide editor needs of the core: frames uploaded as guide images, and text recognition. */
export interface CloudGuideHost {
  uploadFrame(sopId: string, picture: Blob, frame: { readonly width: number; readonly height: number; readonly role: 'image' | 'source' }): Promise<unknown>;
  recognizeText(picture: Blob): Promise<unknown>;
  /** The message of a failed backend call, as the screen shows it. */
  failureText(error: unknown, fallback: string): string;
}

/** The guide editor's backend over a cloud guide: saves and reloads by the backend client, images through the core. */
export function cloud_guide_backend(client: BackendClient, host: CloudGuideHost, sopId: string): SopEditorBackend {
  return {
    save: async (document, expectedRevision, force) => {
      try {
        const reply = await client.mutation('sops:save', { sopId, document, expectedRevision, force });
        const revision = is_record(reply) && typeof reply.revision === 'number' ? reply.revision : typeof reply === 'number' ? reply : expectedRevision + 1;
        return { status: 'saved', revision };
      } catch (error) {
        const text = host.failureText(error, '');
        const data: unknown = is_record(error) ? error.data : undefined;
        if (!force && ((is_record(data) && data.code === CONFLICT_CODE) || CHANGED.test(text))) return { status: 'conflict' };
        throw text === '' ? error : text;
      }
    },
    loadLatest: async () => {
      const record = await client.query('sops:get', { sopId });
      if (record === null || record === undefined) throw new Error(GUIDE_DELETED);
      const value = is_record(record) ? record : {};
      const document = normalize_sop_document(value.document);
      if (document === null) throw new Error(UNREADABLE);
      return { document, revision: typeof value.revision === 'number' ? value.revision : 0, assetUrls: read_asset_urls(value.assetUrls) };
    },
    uploadImage: async (picture, upload) => {
      const reply = await host.uploadFrame(sopId, picture, { width: upload.width, height: upload.height, role: upload.role });
      if (!is_record(reply) || typeof reply.assetId !== 'string') throw new Error('Vantorix did not name the uploaded image');
      return typeof reply.url === 'string' ? { assetId: reply.assetId, url: reply.url } : { assetId: reply.assetId };
    },
    recognizeText: async (picture) => recognized_lines(await host.recognizeText(picture), (await measure_picture(picture)) ?? { width: 1, height: 1 }),
  };
}

/** The cloud guide's sharing and publishing by the backend client. */
export function cloud_guide_ops(client: BackendClient, sopId: string): GuideCloudOps {
  return {
    setAccess: (change) => client.mutation('sops:setAccess', { sopId, ...change }),
    regenerateLink: () => client.mutation('sops:regenerateLink', { sopId }),
    setPassword: (password) => client.action('sopPasswords:setPassword', { sopId, password }),
    publish: (changeNote, expectedRevision) => client.mutation('sops:publish', { sopId, changeNote, expectedRevision }),
  };
}
