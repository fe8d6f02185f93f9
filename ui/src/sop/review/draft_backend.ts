import { guide_from_capture } from '../../common/guide/guide_from_capture';
import { normalize_sop_document } from '../../common/guide/normalize_sop_document';
import { failure_text } from '../editor/editor_session';
import type { LatestGuide, RecognizedLine, SopEditorBackend, UploadedImage } from '../editor/sop_editor_backend';
import { store_blur_asset } from '../../common/guide/step_blurs';
import { CHANGED_ELSEWHERE } from './review_texts';

/** The answer of `get_sop_draft` as the review reads it. */
export interface DraftReply {
  readonly capture: unknown;
  readonly document: unknown;
  readonly revision?: number;
  readonly dir: string;
  readonly assetsDir: string;
}

/** The draft store's commands as the review reaches them; each rejects with the core's sentence. */
export interface DraftStore {
  load(): Promise<DraftReply>;
  /** Resolves with the draft's new revision. */
  save(document: unknown, baseRevision: number, overwrite: boolean): Promise<unknown>;
  writeAsset(assetId: string, picture: Blob): Promise<unknown>;
  recognize(picture: Blob): Promise<readonly RecognizedLine[]>;
}

/**
 * The guide of a draft: its stored document, or, for a fresh capture that has none yet, the
 * first document built from the capture, to be saved at once.
 */
export function draft_guide(reply: DraftReply, locale?: string): LatestGuide {
  const revision = typeof reply.revision === 'number' ? reply.revision : 0;
  const stored = normalize_sop_document(reply.document);
  if (stored !== null) return { document: stored, revision };
  return { document: guide_from_capture(reply.capture, locale), revision, unsaved: true };
}

/** Opens a draft once: its reply, or the sentence to show instead of the screen. */
export async function open_draft(store: Pick<DraftStore, 'load'>, fallback: string): Promise<{ readonly reply: DraftReply } | { readonly error: string }> {
  try {
    return { reply: await store.load() };
  } catch (error) {
    return { error: failure_text(error, fallback) };
  }
}

/** The editor's backend over one draft on this computer. */
export function draft_backend(store: DraftStore, locale?: string): SopEditorBackend {
  return {
    save: async (document, expectedRevision, force) => {
      try {
        const answer = await store.save(document, expectedRevision, force);
        return { status: 'saved', revision: typeof answer === 'number' && Number.isFinite(answer) ? answer : expectedRevision };
      } catch (error) {
        if (failure_text(error, '').includes(CHANGED_ELSEWHERE)) return { status: 'conflict' };
        throw error;
      }
    },
    loadLatest: async () => draft_guide(await store.load(), locale),
    uploadImage: async (picture, upload): Promise<UploadedImage> => ({
      assetId: (await store_blur_asset(upload.document, upload.sourceAssetId, (assetId) => store.writeAsset(assetId, picture))).assetId,
    }),
    recognizeText: (picture) => store.recognize(picture),
  };
}
