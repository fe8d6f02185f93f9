import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { openMainPage } from './support/main_page.js';

const WINDOW_CLIENT = '/assets/window_client.js';
const EDIT_MODEL = '/assets/edit_model.js';
const OLDER_STATES = resolve(import.meta.dirname, '..', 'ui', 'src', 'edit_model', 'state', 'testing', 'older_edit_states.json');

// JSON text with the members of every object in ascending order, for comparing stored states.
function sortedJson(value) {
  const sort = (v) =>
    Array.isArray(v)
      ? v.map(sort)
      : v !== null && typeof v === 'object'
        ? Object.fromEntries(Object.keys(v).sort().map((key) => [key, sort(v[key])]))
        : v;
  return JSON.stringify(sort(value));
}

let projectCount = 0;

/** A ready screen recording with only the required members, planted in the library. */
async function plantProject(libraryDir) {
  projectCount += 1;
  const id = `0f8fad5b-d9cb-469f-a165-${String(projectCount).padStart(12, '0')}`;
  const folder = join(libraryDir, `${id}.vantorix`);
  await mkdir(folder, { recursive: true });
  const project = {
    schema: 'vantorix.desktop.project',
    version: 1,
    id,
    title: 'Edit model',
    createdAt: 1700000000000,
    updatedAt: 1700000000000,
    mode: 'screen',
    status: 'ready',
    durationMs: 10000,
  };
  await writeFile(join(folder, 'project.json'), JSON.stringify(project, null, 2));
  return { id, file: join(folder, 'project.json') };
}

async function storedProject(file) {
  return JSON.parse(await readFile(file, 'utf8'));
}

describe('edit states saved through the core', () => {
  let opened;
  let app;
  let page;

  before(async () => {
    opened = await openMainPage();
    ({ app, page } = opened);
  });

  after(async () => {
    await opened?.close();
  });

  it("converts older states exactly as the core's own migration does", async () => {
    const older = JSON.parse(await readFile(OLDER_STATES, 'utf8'));
    for (const [index, state] of older.entries()) {
      const { id, file } = await plantProject(app.libraryDir);
      // Sent raw, past the wrapper's conversion, so that the core migrates it.
      const ours = await page.evaluate(
        async ({ client, model, id, state }) => {
          const { browserNetwork, create_window_client } = await import(client);
          const { track_form_of } = await import(model);
          const { bridge } = create_window_client(location.href, browserNetwork());
          await bridge.invoke('save_project_edits', { id, editState: state, zoomEffects: [], baseRevision: null, overwrite: null });
          return track_form_of(state);
        },
        { client: WINDOW_CLIENT, model: EDIT_MODEL, id, state },
      );
      const stored = await storedProject(file);
      assert.equal(sortedJson(stored.editState), sortedJson(ours), `older state ${index}`);
    }
  });

  it('stores what desktop_api saves in the track form and passes on the core refusal', async () => {
    const { id, file } = await plantProject(app.libraryDir);
    const outcome = await page.evaluate(
      async ({ client, model, id }) => {
        const { browserNetwork, create_window_client } = await import(client);
        const { normalize_edit_state, to_track_form } = await import(model);
        const { desktop_api } = create_window_client(location.href, browserNetwork());
        const working = normalize_edit_state(
          {
            textOverlays: [{ id: 't1', text: 'Hello', startMs: 0, endMs: 1000 }],
            timeline: {
              tracks: [{ type: 'overlay', id: 'notes', name: 'Notes' }, { type: 'audio', id: 'music', items: [{ id: 'a', mediaId: 'sfx:pop', startMs: 0, endMs: 160 }] }],
              placement: { 'text:t1': 'notes' },
            },
          },
          10000,
          false,
        );
        const entry = await desktop_api.saveProjectEdits(id, working, [{ id: 'z1', startMs: 0, endMs: 500, x: 0.5, y: 0.5, scale: 2 }]);
        const refusal = await desktop_api.saveProjectEdits(id, working, [], 0).then(
          () => 'saved',
          (error) => (error instanceof Error ? error.message : String(error)),
        );
        return { expected: to_track_form(working), revision: entry.editRevision, refusal };
      },
      { client: WINDOW_CLIENT, model: EDIT_MODEL, id },
    );
    const stored = await storedProject(file);
    assert.equal(sortedJson(stored.editState), sortedJson(outcome.expected));
    assert.equal(stored.editState.version, 3);
    assert.deepEqual(stored.zoomEffects, [{ id: 'z1', startMs: 0, endMs: 500, x: 0.5, y: 0.5, scale: 2 }]);
    assert.equal(outcome.revision, 1);
    assert.equal(outcome.refusal, 'This project changed outside the editor (now at revision 1, the editor has 0).');
  });
});
