import { describe, expect, it } from 'vitest';
import { error_text } from '../../common/error_text';
import { type EditorLoadServices, load_editor, NO_SCREEN_VIDEO, UNREADABLE_RECORDING } from './editor_load';

const ID = '00000000-0000-4000-8000-000000000001';

function record(patch: Record<string, unknown> = {}) {
  return {
    id: ID,
    title: 'Demo',
    mode: 'screen',
    status: 'ready',
    durationMs: 10_000,
    files: { screen: 'screen.mp4', camera: null, cursor: null, thumbnail: null },
    editState: null,
    zoomEffects: [],
    editRevision: 0,
    pausedRanges: [],
    dir: '/library/demo.vantorix',
    ...patch,
  };
}

function services(project: () => unknown, patch: Partial<EditorLoadServices> = {}) {
  const saves: { editState: object; base: number }[] = [];
  const warnings: string[] = [];
  let revision = 0;
  const fake: EditorLoadServices = {
    getProject: async () => project(),
    saveProjectEdits: async (_id, editState, zoomEffects, base) => {
      saves.push({ editState, base });
      revision = base + 1;
      return { ...(project() as object), editState, zoomEffects, editRevision: revision };
    },
    getCaptionTrack: async () => null,
    readProjectJson: async () => null,
    probeDuration: async () => 0,
    warn: (message, detail) => warnings.push(`${message}: ${detail}`),
    ...patch,
  };
  return { fake, saves, warnings };
}

const failure = (promise: Promise<unknown>) => promise.then(() => 'opened', (error: unknown) => error_text(error));

describe('opening a recording in the editor', () => {
  it.each([
    { name: 'an unknown project', project: () => Promise.reject('Unknown project'), expected: 'Unknown project' },
    { name: 'a project without a screen file', project: () => record({ files: { screen: null } }), expected: NO_SCREEN_VIDEO },
    { name: 'a recording whose length cannot be read', project: () => record({ durationMs: 0 }), expected: UNREADABLE_RECORDING },
  ])('refuses $name with its sentence', async ({ project, expected }) => {
    expect(await failure(load_editor(services(project).fake, ID, 'main'))).toBe(expected);
  });

  it('reads the length from the file when the record has none', async () => {
    const { fake } = services(() => record({ durationMs: 0 }), { probeDuration: async () => 4200 });
    expect((await load_editor(fake, ID, 'main')).durationMs).toBe(4200);
  });

  it('builds and saves the first edit of a recording without one, warning of a lost camera', async () => {
    const { fake, saves, warnings } = services(() => record({ pausedRanges: [[2000, 3000]], cameraError: 'The camera stopped' }));
    const result = await load_editor(fake, ID, 'main');
    expect(saves).toHaveLength(1);
    expect(saves[0]!.base).toBe(0);
    expect(result.document.editState.cuts).toMatchObject([{ startMs: 2000, endMs: 3000 }]);
    expect(result.revision).toBe(1);
    expect(warnings).toEqual(['The camera could not be saved with this recording: The camera stopped']);
  });

  it('reads a garbage edit state as a whole, valid one without saving it', async () => {
    const { fake, saves } = services(() => record({ editState: { trim: 'soon', cuts: [{ startMs: 'x' }], textOverlays: 7 }, editRevision: 5 }));
    const result = await load_editor(fake, ID, 'main');
    expect(result.document.editState.trim).toEqual({ startMs: 0, endMs: 10_000 });
    expect(result.document.editState.cuts).toEqual([]);
    expect(saves).toHaveLength(0);
    expect(result.revision).toBe(5);
  });

  it('adds the default camera to a camera recording whose edit has none and saves it', async () => {
    const project = () => record({ mode: 'screen_camera', files: { screen: 'screen.mp4', camera: 'camera.webm' }, editState: { version: 2 }, editRevision: 2 });
    const { fake, saves } = services(project);
    const result = await load_editor(fake, ID, 'main');
    expect(result.document.editState.camera).toBeDefined();
    expect(saves.map((save) => save.base)).toEqual([2]);
    expect(result.hasCameraLayer).toBe(true);
  });

  it('opens a version with its own edit and revision, and the main edit for an unknown version', async () => {
    const version = { id: 'v-abc123', name: 'Short', kind: 'version', editState: { trim: { startMs: 1000, endMs: 5000 } }, zoomEffects: [], editRevision: 7 };
    const { fake } = services(() => record({ editState: { version: 2 }, versions: [version] }));
    const opened = await load_editor(fake, ID, 'v-abc123');
    expect(opened.revision).toBe(7);
    expect(opened.document.editState.trim).toEqual({ startMs: 1000, endMs: 5000 });
    expect(opened.mainDocument.editState.trim).toEqual({ startMs: 0, endMs: 10_000 });
    const fallback = await load_editor(fake, ID, 'v-gone00');
    expect(fallback.version).toBeNull();
    expect(fallback.revision).toBe(0);
  });

  it("tries once more when another writer's save came between reading and saving", async () => {
    let tries = 0;
    const conflict = 'This project changed outside the editor (now at revision 1, the editor has 0).';
    const { fake } = services(() => record(), {
      saveProjectEdits: async () => {
        tries += 1;
        if (tries === 1 || tries > 2) throw conflict;
        return record({ editRevision: 2 });
      },
    });
    expect((await load_editor(fake, ID, 'main')).revision).toBe(2);
    expect(await failure(load_editor(fake, ID, 'main'))).toBe(conflict);
    expect(tries).toBe(4);
  });

  it('keeps the caption cues inside the recording', async () => {
    const { fake } = services(() => record({ editState: { version: 2 } }), {
      getCaptionTrack: async () => ({ language: 'en', revision: 2, cues: [{ startMs: 9000, endMs: 12_000, text: 'Bye' }, { startMs: 11_000, endMs: 12_000, text: 'x' }] }),
    });
    expect((await load_editor(fake, ID, 'main')).captions?.cues).toEqual([{ startMs: 9000, endMs: 10_000, text: 'Bye' }]);
  });
});
