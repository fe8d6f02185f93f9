import type { CommandHandler } from '../../desktop/testing/fake_core';

/** One draft of the fake store: its capture, stored document (null before the first save) and revision. */
export interface FakeDraft {
  capture: Record<string, unknown>;
  document: unknown;
  revision: number;
  link: Record<string, unknown> | null;
}

/**
 * The core's guide draft commands over drafts kept in memory, as the store answers them: a stale
 * revision refused with the store's sentence, assets by id, saves recorded with their summaries.
 */
export class FakeGuideStore {
  readonly drafts = new Map<string, FakeDraft>();
  readonly assets = new Map<string, Uint8Array>();
  readonly saves: { readonly id: string; readonly summary: string; readonly expectedRevision: unknown }[] = [];
  readonly removed: string[] = [];
  private created = 0;

  add(id: string, draft: Partial<FakeDraft> = {}): FakeDraft {
    const full: FakeDraft = { capture: { id, status: 'done', createdAt: 1_700_000_000_000, events: [] }, document: null, revision: 0, link: null, ...draft };
    this.drafts.set(id, full);
    return full;
  }

  document_of(id: string): Record<string, unknown> {
    return this.drafts.get(id)?.document as Record<string, unknown>;
  }

  private draft(id: unknown): FakeDraft {
    const draft = this.drafts.get(String(id));
    if (draft === undefined) throw 'That SOP no longer exists';
    return draft;
  }

  readonly commands: Readonly<Record<string, CommandHandler>> = {
    list_sop_drafts: () =>
      [...this.drafts].map(([id, draft]) => ({
        id,
        title: (draft.document as { title?: string } | null)?.title ?? '',
        createdAt: Number(draft.capture.createdAt ?? 0),
        updatedAt: Number(draft.capture.createdAt ?? 0) + draft.revision,
        stepCount: ((draft.document as { blocks?: { kind: string }[] } | null)?.blocks ?? []).filter((b) => b.kind === 'step').length,
        cover: null,
        apps: [],
        dir: `/sops/${id}`,
      })),
    get_sop_draft: ({ id }) => {
      const draft = this.draft(id);
      return { capture: draft.capture, document: draft.document, revision: draft.revision, dir: `/sops/${String(id)}`, assetsDir: `/sops/${String(id)}/assets` };
    },
    agent_create_sop: () => {
      const id = `00000000-0000-4000-8000-${String(++this.created).padStart(12, '0')}`;
      this.add(id);
      return { id, dir: `/sops/${id}`, assetsDir: `/sops/${id}/assets` };
    },
    agent_save_sop: ({ id, document, expectedRevision, summary }) => {
      const draft = this.draft(id);
      if (typeof expectedRevision === 'number' && expectedRevision !== draft.revision) {
        throw `This guide changed since you read it (you have revision ${expectedRevision}, it is now ${draft.revision}). Read it again with sop_get and retry.`;
      }
      draft.document = document;
      draft.revision += 1;
      this.saves.push({ id: String(id), summary: String(summary), expectedRevision });
      return draft.revision;
    },
    agent_delete_sop: ({ id }) => {
      this.draft(id);
      this.drafts.delete(String(id));
      this.removed.push(String(id));
      return null;
    },
    read_sop_asset: ({ id, assetId }) => {
      const bytes = this.assets.get(`${String(id)}/${String(assetId)}`);
      if (bytes === undefined) throw 'That image no longer exists';
      return bytes;
    },
    write_sop_asset: (bytes, headers) => {
      const key = `${headers['sop-id'] ?? ''}/${headers['asset-id'] ?? ''}`;
      if (this.assets.has(key)) throw 'That image already exists';
      this.assets.set(key, bytes as unknown as Uint8Array);
      return null;
    },
    sop_cloud_link: ({ id }) => this.draft(id).link,
  };
}
