import { is_record } from '../../common/guide/capture_event';
import { guide_from_capture } from '../../common/guide/guide_from_capture';
import type { GuideDocument } from '../../common/guide/guide_types';
import { normalize_sop_document } from '../../common/guide/normalize_sop_document';
import type { GuideHost } from '../hosts/guide_host';
import { BUILT_FROM_CAPTURE, guide_not_found, STILL_CAPTURING } from './guide_texts';

/** A guide as a tool works on it: its document at a revision, and where its files are. */
export interface OpenedGuide {
  readonly id: string;
  readonly document: GuideDocument;
  readonly revision: number;
  readonly dir: string;
  readonly assetsDir: string;
  /** The draft's capture record, as the core read it. */
  readonly capture: Readonly<Record<string, unknown>>;
}

const text_of = (value: unknown) => (typeof value === 'string' ? value : '');
const revision_of = (value: unknown) => (typeof value === 'number' && Number.isInteger(value) && value >= 0 ? value : 0);

/**
 * Opens a guide draft: refused while its capture runs; a draft whose stored document does not
 * read as a guide is built from its capture and saved first, so the tool starts from a revision.
 */
export async function open_guide(host: GuideHost, id: string, locale?: string): Promise<OpenedGuide> {
  let draft: unknown;
  try {
    draft = await host.get(id);
  } catch {
    throw new Error(guide_not_found(id));
  }
  if (!is_record(draft) || !is_record(draft.capture)) throw new Error(guide_not_found(id));
  if (draft.capture.status !== 'done') throw new Error(STILL_CAPTURING);
  const opened = { id, dir: text_of(draft.dir), assetsDir: text_of(draft.assetsDir), capture: draft.capture };
  const stored = draft.document === null || draft.document === undefined ? null : normalize_sop_document(draft.document);
  if (stored !== null) return { ...opened, document: stored, revision: revision_of(draft.revision) };
  const built = guide_from_capture(draft.capture, locale);
  const revision = await save_guide(host, id, built, revision_of(draft.revision), BUILT_FROM_CAPTURE);
  return { ...opened, document: built, revision };
}

/** Saves a normalised document at the expected revision; the store's refusals reach the agent as they are. */
export async function save_guide(host: GuideHost, id: string, document: GuideDocument, expectedRevision: number, summary: string): Promise<number> {
  const normalized = normalize_sop_document(document);
  if (normalized === null) throw new Error('The edited guide could not be read.');
  return revision_of(await host.save(id, normalized, expectedRevision, summary));
}

/** A new draft in the store, as an opened guide of no revision yet. */
export async function new_draft(host: GuideHost): Promise<Omit<OpenedGuide, 'document' | 'revision'>> {
  const created = await host.create();
  if (!is_record(created) || typeof created.id !== 'string') throw new Error('Vantorix could not make a new guide. Try again.');
  return { id: created.id, dir: text_of(created.dir), assetsDir: text_of(created.assetsDir), capture: {} };
}
