import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { GuideDocument, StepBlock } from '../../common/guide/guide_types';
import { new_guide_document } from '../../common/guide/normalize_sop_document';
import { draft_backend, draft_guide, type DraftReply, type DraftStore, open_draft } from '../review/draft_backend';
import { GuideEditSession } from './editor_session';
import { banner_kind } from './editor_state';

const step = (id: string, text = id): StepBlock => ({ id, kind: 'step', text });
const guide = (title: string, ...steps: StepBlock[]) => new_guide_document({ title, blocks: steps });
const retitled = (title: string) => (document: GuideDocument) => ({ ...document, title });

/**
 * The draft store as the core keeps it: a revision that grows with each save, and a save naming an
 * older revision refused unless it overwrites. `writeAsAgent` is the second writer.
 */
function fake_store(stored: unknown, revision = 0) {
  const state = { document: stored, revision, saves: [] as { title: unknown; base: number; overwrite: boolean }[], failNext: null as string | null, failLoad: false };
  let release: (() => void) | null = null;
  const backend: DraftStore = {
    load: async () => {
      if (state.failLoad) throw 'The SOP draft could not be read';
      return { capture: { id: 'cap', events: [] }, document: state.document, revision: state.revision, dir: '/d', assetsDir: '/d/assets' } satisfies DraftReply;
    },
    save: async (document, base, overwrite) => {
      state.saves.push({ title: (document as GuideDocument).title, base, overwrite });
      if (release === null && state.failNext === 'hold') await new Promise<void>((resolve) => (release = resolve));
      if (state.failNext !== null && state.failNext !== 'hold') {
        const text = state.failNext;
        state.failNext = null;
        throw text;
      }
      if (!overwrite && base !== state.revision) throw `This SOP changed outside the review (now at revision ${state.revision})`;
      state.document = document;
      state.revision += 1;
      return state.revision;
    },
    writeAsset: async () => undefined,
    recognize: async () => [],
  };
  const writeAsAgent = (document: GuideDocument) => {
    state.document = document;
    state.revision += 1;
    return state.revision;
  };
  return { state, backend, writeAsAgent, release: () => release?.() };
}

/** The review's way in: the draft opened once, then an editor session on what it holds. */
async function open_session(store: ReturnType<typeof fake_store>) {
  const told: string[] = [];
  const errors: string[] = [];
  const gone = vi.fn();
  const opened = await open_draft(store.backend, 'Could not open this SOP');
  if (!('reply' in opened)) throw new Error(opened.error);
  const session = new GuideEditSession(draft_backend(store.backend), { error: (t) => errors.push(t), told: (t) => told.push(t), gone }, draft_guide(opened.reply));
  session.start();
  return { session, told, errors, gone };
}

describe('the guide editor session on a draft store', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('builds and saves the first document of a fresh capture at once: revision 1', async () => {
    const store = fake_store(null);
    const { session } = await open_session(store);
    // A view that mounts twice starts twice; the capture's first document is still saved once.
    session.start();
    await session.flush();
    expect(store.state.saves).toHaveLength(1);
    expect(store.state.saves[0]).toMatchObject({ base: 0, overwrite: false });
    expect(session.state).toMatchObject({ status: 'saved', baseRevision: 1 });
  });

  it('saves three edits within 600 ms once, and not before the last has waited 600 ms', async () => {
    const store = fake_store(guide('A', step('s1')), 2);
    const { session } = await open_session(store);
    session.edit(retitled('B'));
    await vi.advanceTimersByTimeAsync(300);
    session.edit(retitled('C'));
    await vi.advanceTimersByTimeAsync(300);
    session.edit(retitled('D'));
    await vi.advanceTimersByTimeAsync(599);
    expect(store.state.saves).toEqual([]);
    expect(session.state.status).toBe('unsaved');
    await vi.advanceTimersByTimeAsync(1);
    expect(store.state.saves).toEqual([{ title: 'D', base: 2, overwrite: false }]);
    expect(session.state).toMatchObject({ status: 'saved', baseRevision: 3 });
    // A field left unchanged hands the same document back: no edit, no save.
    session.edit((document) => document);
    await vi.advanceTimersByTimeAsync(600);
    expect(session.state.status).toBe('saved');
    expect(store.state.saves).toHaveLength(1);
  });

  it('keeps "unsaved" after an edit made while saving, and saves that edit on the next revision', async () => {
    const store = fake_store(guide('A'), 0);
    store.state.failNext = 'hold';
    const { session } = await open_session(store);
    session.edit(retitled('B'));
    await vi.advanceTimersByTimeAsync(600);
    expect(session.state.status).toBe('saving');
    session.edit(retitled('C'));
    store.state.failNext = null;
    store.release();
    await vi.advanceTimersByTimeAsync(0);
    expect(session.state.status).toBe('unsaved');
    await vi.advanceTimersByTimeAsync(600);
    expect(store.state.saves.map((s) => [s.title, s.base])).toEqual([['B', 0], ['C', 1]]);
    expect(session.state).toMatchObject({ status: 'saved', baseRevision: 2 });
  });

  it('turns a save refused by a second writer into the conflict banner, and either choice ends it', async () => {
    for (const choice of ['load latest', 'keep mine'] as const) {
      const store = fake_store(guide('Mine'), 1);
      const { session, errors } = await open_session(store);
      session.edit(retitled('Edited here'));
      const agentRevision = store.writeAsAgent(guide('By the agent'));
      session.changed_elsewhere({ deleted: false, revision: agentRevision, summary: 'Renamed it' });
      expect(banner_kind(session.state)).toBe('waiting');
      await vi.advanceTimersByTimeAsync(600);
      expect(session.state).toMatchObject({ conflict: true, status: 'unsaved' });
      expect(banner_kind(session.state)).toBe('conflict');
      expect(errors).toEqual([]);
      // No automatic reload may drop the user's edit while the conflict stands.
      await vi.advanceTimersByTimeAsync(1000);
      expect(session.state.document?.title).toBe('Edited here');

      if (choice === 'load latest') {
        await session.load_latest();
        expect(session.state.document?.title).toBe('By the agent');
        expect(store.state.revision).toBe(2);
      } else {
        await session.keep_mine();
        expect(store.state.saves.at(-1)).toMatchObject({ title: 'Edited here', overwrite: true });
        expect((store.state.document as GuideDocument).title).toBe('Edited here');
        expect(session.state.baseRevision).toBe(3);
      }
      expect(session.state).toMatchObject({ conflict: false, agentChange: null, status: 'saved' });
      expect(banner_kind(session.state)).toBeNull();
    }
  });

  it("loads an idle screen's agent change after 150 ms with its toast, and ignores revisions it already has", async () => {
    const store = fake_store(guide('Mine'), 2);
    const { session, told } = await open_session(store);
    session.changed_elsewhere({ deleted: false, revision: 2, summary: 'old news' });
    expect(session.state.agentChange).toBeNull();
    const revision = store.writeAsAgent(guide('Agent', step('a1')));
    session.changed_elsewhere({ deleted: false, revision, summary: 'Added a step' });
    await vi.advanceTimersByTimeAsync(149);
    expect(session.state.document?.title).toBe('Mine');
    await vi.advanceTimersByTimeAsync(1);
    expect(session.state).toMatchObject({ baseRevision: 3, status: 'saved', agentChange: null });
    expect(session.state.document?.title).toBe('Agent');
    expect(told).toEqual(['Updated by an AI agent']);
  });

  it('waits with an agent change until the screenshot editor closes, and reports a failed reload once', async () => {
    const store = fake_store(guide('Mine'), 1);
    const { session, errors } = await open_session(store);
    session.set_editing_screenshot('s1');
    session.changed_elsewhere({ deleted: false, revision: store.writeAsAgent(guide('Agent')), summary: '' });
    await vi.advanceTimersByTimeAsync(500);
    expect(session.state.document?.title).toBe('Mine');
    store.state.failLoad = true;
    session.set_editing_screenshot(null);
    await vi.advanceTimersByTimeAsync(1000);
    expect(errors).toEqual(['The latest version could not be loaded']);
    expect(session.state.document?.title).toBe('Mine');
  });

  it('keeps the edits after a failed save and tells its sentence; an agent deletion stops every save', async () => {
    const store = fake_store(guide('Mine'), 1);
    const { session, errors, told, gone } = await open_session(store);
    store.state.failNext = 'The disk is full';
    session.edit(retitled('Edited'));
    await vi.advanceTimersByTimeAsync(600);
    expect(errors).toEqual(['The disk is full']);
    expect(session.state).toMatchObject({ status: 'unsaved', conflict: false });
    expect(session.state.document?.title).toBe('Edited');

    session.edit(retitled('Edited again'));
    session.changed_elsewhere({ deleted: true, revision: 0, summary: '' });
    await session.close();
    await vi.advanceTimersByTimeAsync(1000);
    expect(store.state.saves).toHaveLength(1);
    expect(told).toEqual(['An AI agent moved this SOP to the Trash']);
    expect(gone).toHaveBeenCalledOnce();
  });

  it('saves a pending edit at once when the screen closes, and shows the reason a draft does not open', async () => {
    const store = fake_store(guide('Mine'), 4);
    const { session } = await open_session(store);
    session.edit(retitled('Leaving'));
    await session.close();
    expect(store.state.saves).toEqual([{ title: 'Leaving', base: 4, overwrite: false }]);

    store.state.failLoad = true;
    expect(await open_draft(store.backend, 'Could not open this SOP')).toEqual({ error: 'The SOP draft could not be read' });
    const silent = fake_store(null);
    silent.backend.load = () => Promise.reject(new Error(''));
    expect(await open_draft(silent.backend, 'Could not open this SOP')).toEqual({ error: 'Could not open this SOP' });
  });
});
