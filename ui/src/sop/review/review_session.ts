import { error_text } from '../../common/error_text';
import { guide_from_capture } from '../../common/guide/guide_from_capture';
import type { GuideDocument } from '../../common/guide/guide_types';
import { normalize_sop_document } from '../../common/guide/normalize_sop_document';
import { agent_reload_due, initial_review_state, review_reducer, type ReviewAction, type ReviewState } from './review_state';
import { AGENT_DELETED, AGENT_UPDATED, CHANGED_ELSEWHERE, MOVED_TO_TRASH, OPEN_FAILED, RELOAD_FAILED, SAVE_FAILED } from './review_texts';

export const SAVE_DELAY_MS = 600;
export const AGENT_RELOAD_DELAY_MS = 150;

/** The answer of `get_sop_draft` as this screen reads it. */
export interface DraftReply {
  readonly capture: unknown;
  readonly document: unknown;
  readonly revision?: number;
  readonly dir: string;
  readonly assetsDir: string;
}

/** The draft store as the review reaches it; every method rejects with the core's sentence. */
export interface ReviewBackend {
  load(): Promise<DraftReply>;
  /** Resolves with the draft's new revision. */
  save(document: unknown, baseRevision: number, overwrite: boolean): Promise<unknown>;
  remove(): Promise<unknown>;
}

/** How the session tells the user; the screen maps these to toasts and navigation. */
export interface ReviewNotices {
  error(text: string): void;
  told(title: string, description?: string): void;
  /** The draft is gone (deleted here or by an agent): the screen leaves for the library. */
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

/** The "sop-edited" event of the agents' guide commands. */
export interface AgentEdit {
  readonly sopId: string;
  readonly deleted: boolean;
  readonly revision: number;
  readonly summary: string;
}

export function read_agent_edit(payload: unknown): AgentEdit | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const value = payload as Record<string, unknown>;
  if (typeof value.sopId !== 'string') return null;
  return {
    sopId: value.sopId,
    deleted: value.deleted === true,
    revision: typeof value.revision === 'number' && Number.isFinite(value.revision) ? value.revision : 0,
    summary: typeof value.summary === 'string' ? value.summary : '',
  };
}

/** The failure's own sentence, or the fallback when it carries none. */
export function failure_text(error: unknown, fallback: string): string {
  const text = error_text(error, fallback).trim();
  return text === '' ? fallback : text;
}

const revision_of = (answer: unknown): number | null => (typeof answer === 'number' && Number.isFinite(answer) ? answer : null);

/**
 * One open draft of the review screen: its state, the delayed save, the agents' changes and the
 * reloads they bring. Saves run one after another, so a save never names a revision that an
 * earlier save of this screen is about to replace.
 */
export class ReviewSession {
  private current: ReviewState = initial_review_state;
  private readonly listeners = new Set<(state: ReviewState) => void>();
  private saveHandle: { readonly timer: number; readonly handle: unknown } | null = null;
  private reloadHandle: unknown = null;
  private saves: Promise<void> = Promise.resolve();
  private reply: DraftReply | null = null;
  private opening: Promise<string | null> | null = null;

  constructor(
    private readonly backend: ReviewBackend,
    private readonly notices: ReviewNotices,
    private readonly timers: Timers = WINDOW_TIMERS,
    private readonly locale?: string,
  ) {}

  get state(): ReviewState {
    return this.current;
  }

  get draft(): DraftReply | null {
    return this.reply;
  }

  subscribe(listener: (state: ReviewState) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /**
   * Opens the draft once, however often it is asked (a view may mount twice); resolves with the
   * text to show instead of the screen when it cannot be opened.
   */
  open(): Promise<string | null> {
    this.opening ??= this.first_open();
    return this.opening;
  }

  private async first_open(): Promise<string | null> {
    let reply: DraftReply;
    try {
      reply = await this.backend.load();
    } catch (error) {
      return failure_text(error, OPEN_FAILED);
    }
    this.take(reply);
    return null;
  }

  /** Every change of the user: the changed copy replaces the document and the save waits 600 ms. */
  edit(change: (document: GuideDocument) => GuideDocument): void {
    const document = this.current.document;
    if (document === null) return;
    this.dispatch({ type: 'edited', document: change(document) });
  }

  /** The pending edit saved at once, as when the screen closes; a failure is left to the status. */
  async flush(): Promise<void> {
    const timer = this.current.saveTimer;
    if (timer !== null) this.fire(timer);
    await this.saves;
  }

  agent_edited(edit: AgentEdit): void {
    if (edit.deleted) {
      this.dispatch({ type: 'dropped' });
      this.notices.told(AGENT_DELETED);
      this.notices.gone();
      return;
    }
    this.dispatch({ type: 'agent-saved', revision: edit.revision, summary: edit.summary });
  }

  /** "Load latest": the draft as stored, dropping what was not saved. */
  load_latest(): Promise<void> {
    return this.reload(false);
  }

  /** "Keep my changes": the current document overwrites the other writer's. */
  async keep_mine(): Promise<void> {
    const document = this.current.document;
    if (document === null) return;
    try {
      const answer = await this.backend.save(saved_form(document), this.current.baseRevision, true);
      this.dispatch({ type: 'kept-mine', revision: revision_of(answer) });
    } catch (error) {
      this.notices.error(failure_text(error, SAVE_FAILED));
    }
  }

  /** Moves the draft to the Trash; nothing is saved after this. */
  async remove(): Promise<void> {
    const kept = this.current.document;
    const hadEdits = this.current.status !== 'saved';
    this.dispatch({ type: 'dropped' });
    try {
      await this.backend.remove();
    } catch (error) {
      this.notices.error(error_text(error));
      // The draft is still there: the screen shows it again, and an edit that was pending is saved.
      if (kept !== null) this.dispatch(hadEdits ? { type: 'edited', document: kept } : { type: 'loaded', document: kept, revision: this.current.baseRevision });
      return;
    }
    this.notices.told(MOVED_TO_TRASH);
    this.notices.gone();
  }

  /** Marks one step busy (re-rendering its screenshot) or open in the screenshot editor. */
  set_busy(step: string | null): void {
    this.dispatch({ type: 'busy', step });
  }

  set_editing_screenshot(step: string | null): void {
    this.dispatch({ type: 'editing-screenshot', step });
  }

  /** The screen is gone: timers stop and what is pending is saved once, failures ignored. */
  async close(): Promise<void> {
    if (this.reloadHandle !== null) this.timers.clear(this.reloadHandle);
    this.reloadHandle = null;
    await this.flush();
  }

  private take(reply: DraftReply): void {
    this.reply = reply;
    const revision = typeof reply.revision === 'number' ? reply.revision : 0;
    const stored = normalize_sop_document(reply.document);
    if (stored !== null) {
      this.dispatch({ type: 'loaded', document: stored, revision });
      return;
    }
    // A fresh capture has no document yet: its first one is built, shown and saved at once.
    this.dispatch({ type: 'loaded', document: guide_from_capture(reply.capture, this.locale), revision });
    this.dispatch({ type: 'edited', document: this.current.document as GuideDocument });
    void this.flush();
  }

  private async reload(withToast: boolean): Promise<void> {
    this.dispatch({ type: 'reload-started' });
    let reply: DraftReply;
    try {
      reply = await this.backend.load();
    } catch {
      this.dispatch({ type: 'reload-failed' });
      this.notices.error(RELOAD_FAILED);
      return;
    }
    const summary = this.current.agentChange?.summary ?? '';
    this.take(reply);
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
      const answer = await this.backend.save(saved_form(document), this.current.baseRevision, false);
      this.dispatch({ type: 'save-succeeded', revision: revision_of(answer) });
    } catch (error) {
      const text = failure_text(error, SAVE_FAILED);
      const conflict = text.includes(CHANGED_ELSEWHERE);
      this.dispatch({ type: 'save-failed', conflict });
      if (!conflict) this.notices.error(text);
    }
  }

  private dispatch(action: ReviewAction): void {
    const next = review_reducer(this.current, action);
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

/** The document as the store takes it: normalised, or as it stands when it does not read. */
function saved_form(document: GuideDocument): unknown {
  return normalize_sop_document(document) ?? document;
}
