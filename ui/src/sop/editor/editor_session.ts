import { error_text } from '../../common/error_text';
import type { GuideDocument } from '../../common/guide/guide_types';
import { normalize_sop_document } from '../../common/guide/normalize_sop_document';
import { agent_reload_due, initial_editor_state, editor_reducer, type EditorAction, type EditorState } from './editor_state';
import { AGENT_DELETED, AGENT_UPDATED, RELOAD_FAILED, SAVE_FAILED } from './editor_texts';
import type { ExternalChange, LatestGuide, SaveOutcome, SopEditorBackend } from './sop_editor_backend';

export const SAVE_DELAY_MS = 600;
export const AGENT_RELOAD_DELAY_MS = 150;

/** How the session tells the user; the screen maps these to toasts and navigation. */
export interface EditorNotices {
  error(text: string): void;
  told(title: string, description?: string): void;
  /** The guide is gone (deleted here or by an agent): the screen leaves. */
  gone(): void;
}

export interface Timers {
  set(run: () => void, delayMs: number): unknown;
  clear(handle: unknown): void;
}

const WINDOW_TIMERS: Timers = {
  set: (run, delayMs) => setTimeout(run, delayMs),
  clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** The failure's own sentence, or the fallback when it carries none. */
export function failure_text(error: unknown, fallback: string): string {
  const text = error_text(error, fallback).trim();
  return text === '' ? fallback : text;
}

/**
 * One guide open in the editor: its state, the delayed save, the changes others save and the
 * reloads they bring. Saves run one after another, so a save never names a revision that an
 * earlier save of this editor is about to replace.
 */
export class GuideEditSession {
  private current: EditorState = initial_editor_state;
  private readonly listeners = new Set<(state: EditorState) => void>();
  private saveHandle: { readonly timer: number; readonly handle: unknown } | null = null;
  private reloadHandle: unknown = null;
  private saves: Promise<void> = Promise.resolve();
  private started = false;

  constructor(
    private readonly backend: SopEditorBackend,
    private readonly notices: EditorNotices,
    private readonly initial: LatestGuide,
    private readonly timers: Timers = WINDOW_TIMERS,
  ) {
    this.dispatch({ type: 'loaded', document: initial.document, revision: initial.revision });
  }

  get state(): EditorState {
    return this.current;
  }

  subscribe(listener: (state: EditorState) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** Saves a document that was built rather than read, once however often a view mounts. */
  start(): void {
    if (this.started) return;
    this.started = true;
    if (this.initial.unsaved === true) this.save_at_once();
  }

  /** Every change of the user: the changed copy replaces the document and the save waits 600 ms. */
  edit(change: (document: GuideDocument) => GuideDocument): void {
    const document = this.current.document;
    if (document === null) return;
    const changed = change(document);
    // A field left as it was is no edit: nothing to save, and an agent's change may still load.
    if (changed === document) return;
    this.dispatch({ type: 'edited', document: changed });
  }

  /** The pending edit saved at once (before a publish, an export, leaving); a failure is left to the status. */
  async flush(): Promise<void> {
    const timer = this.current.saveTimer;
    if (timer !== null) this.fire(timer);
    await this.saves;
  }

  /** The revision the next save names. */
  revision(): number {
    return this.current.baseRevision;
  }

  /** A change someone else saved: a deletion ends the editor, a newer revision waits to load. */
  changed_elsewhere(change: ExternalChange): void {
    if (change.deleted) {
      this.dispatch({ type: 'dropped' });
      this.notices.told(AGENT_DELETED);
      this.notices.gone();
      return;
    }
    this.dispatch({ type: 'agent-saved', revision: change.revision, summary: change.summary });
  }

  /** "Load latest": the guide as stored, dropping what was not saved. */
  load_latest(): Promise<void> {
    return this.reload(false);
  }

  /** "Keep my changes": the current document overwrites the other writer's. */
  async keep_mine(): Promise<void> {
    const document = this.current.document;
    if (document === null) return;
    try {
      const outcome = await this.backend.save(saved_form(document), this.current.baseRevision, true);
      this.dispatch({ type: 'kept-mine', revision: revision_of(outcome) });
    } catch (error) {
      this.notices.error(failure_text(error, SAVE_FAILED));
    }
  }

  /**
   * Runs `remove` (moving the guide away) with saving stopped; resolves true when it is gone. When
   * it fails the guide shows again and an edit that was pending is saved.
   */
  async remove(remove: () => Promise<unknown>): Promise<boolean> {
    const kept = this.current.document;
    const hadEdits = this.current.status !== 'saved';
    this.dispatch({ type: 'dropped' });
    try {
      await remove();
      return true;
    } catch (error) {
      this.notices.error(error_text(error));
      if (kept !== null) this.dispatch(hadEdits ? { type: 'edited', document: kept } : { type: 'loaded', document: kept, revision: this.current.baseRevision });
      return false;
    }
  }

  /** Marks one step busy (re-rendering its screenshot) or open in the screenshot editor. */
  set_busy(step: string | null): void {
    this.dispatch({ type: 'busy', step });
  }

  set_editing_screenshot(step: string | null): void {
    this.dispatch({ type: 'editing-screenshot', step });
  }

  /** The editor is gone: timers stop and what is pending is saved once, failures ignored. */
  async close(): Promise<void> {
    if (this.reloadHandle !== null) this.timers.clear(this.reloadHandle);
    this.reloadHandle = null;
    await this.flush();
  }

  private take(latest: LatestGuide): void {
    this.dispatch({ type: 'loaded', document: latest.document, revision: latest.revision });
    if (latest.unsaved === true) this.save_at_once();
  }

  private save_at_once(): void {
    this.dispatch({ type: 'edited', document: this.current.document as GuideDocument });
    void this.flush();
  }

  private async reload(withToast: boolean): Promise<void> {
    this.dispatch({ type: 'reload-started' });
    let latest: LatestGuide;
    try {
      latest = await this.backend.loadLatest();
    } catch {
      this.dispatch({ type: 'reload-failed' });
      this.notices.error(RELOAD_FAILED);
      return;
    }
    const summary = this.current.agentChange?.summary ?? '';
    this.take(latest);
    if (withToast) this.notices.told(AGENT_UPDATED, summary === '' ? undefined : summary);
  }

  private fire(timer: number): void {
    this.dispatch({ type: 'timer-fired', timer });
    if (this.current.status !== 'saving') return;
    this.saves = this.saves.then(() => this.save());
  }

  private async save(): Promise<void> {
    const document = this.current.document;
    if (document === null) return;
    try {
      const outcome = await this.backend.save(saved_form(document), this.current.baseRevision, false);
      if (outcome.status === 'conflict') this.dispatch({ type: 'save-failed', conflict: true });
      else this.dispatch({ type: 'save-succeeded', revision: outcome.revision });
    } catch (error) {
      this.dispatch({ type: 'save-failed', conflict: false });
      this.notices.error(failure_text(error, SAVE_FAILED));
    }
  }

  private dispatch(action: EditorAction): void {
    const next = editor_reducer(this.current, action);
    if (next === this.current) return;
    this.current = next;
    this.schedule();
    for (const listener of this.listeners) listener(next);
  }

  private schedule(): void {
    const timer = this.current.saveTimer;
    if (this.saveHandle !== null && this.saveHandle.timer !== timer) {
      this.timers.clear(this.saveHandle.handle);
      this.saveHandle = null;
    }
    if (timer !== null && this.saveHandle === null) {
      this.saveHandle = { timer, handle: this.timers.set(() => this.fire(timer), SAVE_DELAY_MS) };
    }
    if (agent_reload_due(this.current) && this.reloadHandle === null) {
      this.reloadHandle = this.timers.set(() => {
        this.reloadHandle = null;
        if (agent_reload_due(this.current)) void this.reload(true);
      }, AGENT_RELOAD_DELAY_MS);
    }
  }
}

const revision_of = (outcome: SaveOutcome): number | null => (outcome.status === 'saved' ? outcome.revision : null);

/** The document as a store takes it: normalised, or as it stands when it does not read. */
function saved_form(document: GuideDocument): unknown {
  return normalize_sop_document(document) ?? document;
}
