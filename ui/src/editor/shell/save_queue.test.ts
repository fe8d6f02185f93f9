import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { DocumentSaver } from './document_saver';
import type { EditorDocument, SaveStatus } from './editor_document';
import { FLUSH_FAILED, SaveQueue, WINDOW_TIMERS } from './save_queue';

const CONFLICT = 'This project changed outside the editor (now at revision 4, the editor has 3).';

function doc(trimEnd: number): EditorDocument {
  return { editState: normalize_edit_state({ trim: { startMs: 0, endMs: trimEnd } }, 10_000, false), zoomEffects: [] };
}

interface Call {
  readonly document: EditorDocument;
  readonly base: number;
  readonly overwrite: boolean;
  readonly answer: (revision: number) => void;
  readonly refuse: (sentence: string) => void;
}

/** A save queue over a saver whose core answers each call when the test says so. */
function harness() {
  const calls: Call[] = [];
  const statuses: SaveStatus[] = [];
  const failures: string[] = [];
  const conflicts: EditorDocument[] = [];
  let base = 3;
  const saver = new DocumentSaver({
    saveEdits: (document, baseRevision, overwrite) =>
      new Promise((resolve, reject) =>
        calls.push({
          document,
          base: baseRevision,
          overwrite,
          answer: (revision) => resolve(project_fixture({ editRevision: revision })),
          refuse: (sentence) => reject(sentence),
        }),
      ),
    revisionOf: (project) => project.editRevision,
    baseRevision: () => base,
    saved: (_project, revision) => (base = revision),
    conflict: (document) => conflicts.push(document),
  });
  const queue = new SaveQueue({
    save: (document) => saver.save(document),
    status: (status) => statuses.push(status),
    failed: (message) => failures.push(message),
    timers: WINDOW_TIMERS,
  });
  return { calls, statuses, failures, conflicts, saver, queue, base: () => base };
}

const settle = () => vi.advanceTimersByTimeAsync(0);

describe('the save queue', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('saves a burst of edits once, 450 ms after the last', async () => {
    const h = harness();
    h.queue.change(doc(9000));
    await vi.advanceTimersByTimeAsync(300);
    h.queue.change(doc(8000));
    await vi.advanceTimersByTimeAsync(449);
    expect(h.calls).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(h.calls.map((call) => call.document.editState.trim.endMs)).toEqual([8000]);
    h.calls[0]!.answer(4);
    await settle();
    expect(h.statuses).toEqual(['dirty', 'dirty', 'saving', 'saved']);
    expect(h.base()).toBe(4);
  });

  it('saves an edit made during a save right after it, from the revision that save returned', async () => {
    const h = harness();
    h.queue.change(doc(9000));
    await vi.advanceTimersByTimeAsync(450);
    h.queue.change(doc(7000));
    h.calls[0]!.answer(4);
    await settle();
    expect(h.calls).toHaveLength(2);
    expect(h.calls[1]).toMatchObject({ base: 4, overwrite: false });
    expect(h.calls[1]!.document.editState.trim.endMs).toBe(7000);
    h.calls[1]!.answer(5);
    await settle();
    expect(h.statuses.at(-1)).toBe('saved');
    expect(h.queue.hasPending).toBe(false);
  });

  it('keeps a refused document pending, shows the sentence and retries it on save now', async () => {
    const h = harness();
    h.queue.change(doc(9000));
    await vi.advanceTimersByTimeAsync(450);
    h.calls[0]!.refuse('File error: No space left on device');
    await settle();
    expect(h.statuses.at(-1)).toBe('error');
    expect(h.failures).toEqual(['File error: No space left on device']);
    expect(h.queue.hasPending).toBe(true);
    void h.queue.saveNow();
    await settle();
    expect(h.calls[1]!.document.editState.trim.endMs).toBe(9000);
  });

  it('fails a flush that could not save, and passes one that could', async () => {
    const h = harness();
    h.queue.change(doc(9000));
    const failing = h.queue.flush().then(() => 'flushed', (error: Error) => error.message);
    await settle();
    h.calls[0]!.refuse('Could not write project.json');
    expect(await failing).toBe(FLUSH_FAILED);
    const passing = h.queue.flush().then(() => 'flushed');
    await settle();
    h.calls[1]!.answer(4);
    expect(await passing).toBe('flushed');
  });

  it('waits for a save in flight before flushing, polling', async () => {
    const h = harness();
    h.queue.change(doc(9000));
    await vi.advanceTimersByTimeAsync(450);
    h.queue.change(doc(6000));
    const flushed = h.queue.flush();
    await vi.advanceTimersByTimeAsync(100);
    h.calls[0]!.answer(4);
    await vi.advanceTimersByTimeAsync(25);
    h.calls[1]!.answer(5);
    await vi.advanceTimersByTimeAsync(25);
    await flushed;
    expect(h.calls.map((call) => call.document.editState.trim.endMs)).toEqual([9000, 6000]);
  });

  describe('when another writer saved first', () => {
    async function conflicted() {
      const h = harness();
      h.queue.change(doc(9000));
      await vi.advanceTimersByTimeAsync(450);
      h.calls[0]!.refuse(CONFLICT);
      await settle();
      return h;
    }

    it('neither fails nor saves again while the user decides, and holds newer edits', async () => {
      const h = await conflicted();
      expect(h.conflicts.map((document) => document.editState.trim.endMs)).toEqual([9000]);
      expect(h.statuses).not.toContain('error');
      h.queue.change(doc(5000));
      await vi.advanceTimersByTimeAsync(2000);
      expect(h.calls).toHaveLength(1);
      expect(h.queue.isSaving).toBe(true);
    });

    it('keeps mine: overwrites explicitly, then saves what waited, from the new revision', async () => {
      const h = await conflicted();
      h.queue.change(doc(5000));
      const kept = h.saver.keepMine();
      await settle();
      expect(h.calls[1]).toMatchObject({ overwrite: true, base: 3 });
      h.calls[1]!.answer(5);
      await kept;
      await settle();
      expect(h.calls[2]).toMatchObject({ overwrite: false, base: 5 });
      h.calls[2]!.answer(6);
      await settle();
      expect(h.statuses.at(-1)).toBe('saved');
    });

    it('keeps the conflict when the overwrite itself fails', async () => {
      const h = await conflicted();
      const kept = h.saver.keepMine().then(() => 'kept', (error: Error) => error.message);
      await settle();
      h.calls[1]!.refuse('');
      expect(await kept).toBe('Could not save the project');
      expect(h.queue.isSaving).toBe(true);
    });

    it('loads latest: the waiting save ends without writing and nothing pending is written', async () => {
      const h = await conflicted();
      h.queue.change(doc(5000));
      h.queue.drop();
      h.saver.release();
      await vi.advanceTimersByTimeAsync(2000);
      expect(h.calls).toHaveLength(1);
      expect(h.queue.isSaving).toBe(false);
      expect(h.statuses.at(-1)).toBe('saved');
    });
  });
});
