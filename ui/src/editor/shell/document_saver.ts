import { error_text } from '../../common/error_text';
import { type ProjectEntry, read_project_entry } from '../../common/project/project_entry';
import type { EditorDocument } from './editor_document';
import { CONFLICT_PREFIX } from './editor_load';

export const SAVE_PROJECT_FAILED = 'Could not save the project';

export interface DocumentSaverServices {
  /** `save_project_edits` or `save_version_edits` of the open edit; answers the project entry. */
  saveEdits(document: EditorDocument, baseRevision: number, overwrite: boolean): Promise<unknown>;
  /** The open edit's revision in a project entry (a version's is read from its entry in `versions`). */
  revisionOf(project: ProjectEntry): number;
  baseRevision(): number;
  saved(project: ProjectEntry, revision: number): void;
  /** Another writer saved first: the document waits for the user's choice. */
  conflict(document: EditorDocument): void;
}

function sentence_of(error: unknown): string {
  const text = error_text(error, '');
  return text.trim() === '' ? SAVE_PROJECT_FAILED : text;
}

interface WaitingSave {
  readonly document: EditorDocument;
  readonly release: () => void;
}

/**
 * Saves one document at a time for the save queue, claiming the revision last seen. When another
 * writer saved first, the save neither fails nor writes: it waits, holding the document, until the
 * user keeps it (`keepMine`, an explicit overwrite) or takes the other state (`release`).
 */
export class DocumentSaver {
  private waiting: WaitingSave | null = null;

  // The services belong to the editor that owns this saver and live as long as it.
  constructor(private readonly services: DocumentSaverServices) {}

  async save(document: EditorDocument): Promise<void> {
    let reply: unknown;
    try {
      reply = await this.services.saveEdits(document, this.services.baseRevision(), false);
    } catch (error) {
      const text = sentence_of(error);
      if (!text.startsWith(CONFLICT_PREFIX)) throw new Error(text);
      return new Promise<void>((release) => {
        this.waiting = { document, release };
        this.services.conflict(document);
      });
    }
    this.accept(reply);
  }

  /** Writes the waiting document over the other writer's state; rejects with the sentence to show. */
  async keepMine(): Promise<void> {
    const waiting = this.waiting;
    if (waiting === null) return;
    let reply: unknown;
    try {
      reply = await this.services.saveEdits(waiting.document, this.services.baseRevision(), true);
    } catch (error) {
      throw new Error(sentence_of(error));
    }
    this.accept(reply);
    this.waiting = null;
    waiting.release();
  }

  /** Ends the waiting save without writing anything. */
  release(): void {
    const waiting = this.waiting;
    this.waiting = null;
    waiting?.release();
  }

  private accept(reply: unknown): void {
    const project = read_project_entry(reply);
    if (project === null) throw new Error(SAVE_PROJECT_FAILED);
    this.services.saved(project, this.services.revisionOf(project));
  }
}
