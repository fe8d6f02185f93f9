import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from '../edit_model/state/edit_state_normalize';
import { to_track_form } from '../edit_model/tracks/track_form';
import type { Invoke } from './command_transport';
import { createEditSaveMethods } from './edit_save_methods';

function recorder(reply: (command: string) => Promise<unknown> = (command) => Promise.resolve(`reply of ${command}`)) {
  const sent: { command: string; payload: unknown }[] = [];
  const invoke: Invoke = (command, payload) => {
    sent.push({ command, payload });
    return reply(command);
  };
  return { methods: createEditSaveMethods(invoke), sent };
}

const working = normalize_edit_state({ textOverlays: [{ id: 't', text: 'Hi', startMs: 0, endMs: 1000 }] }, 5000, false);
const stored = { version: 3, tracks: [], odd: true };

describe('edit-saving commands', () => {
  it('sends a working state in the stored form and a missing revision and overwrite as null', async () => {
    const { methods, sent } = recorder();
    await expect(methods.saveProjectEdits('p1', working, [{ id: 'z' }])).resolves.toBe('reply of save_project_edits');
    await methods.saveVersionEdits('p1', 'v-abcdef', stored, [], 4, true);
    expect(sent).toEqual([
      {
        command: 'save_project_edits',
        payload: { id: 'p1', editState: to_track_form(working), zoomEffects: [{ id: 'z' }], baseRevision: null, overwrite: null },
      },
      { command: 'save_version_edits', payload: { id: 'p1', versionId: 'v-abcdef', editState: stored, zoomEffects: [], baseRevision: 4, overwrite: true } },
    ]);
  });

  it('converts the edit state of every new version and keeps its other members', async () => {
    const { methods, sent } = recorder();
    await methods.createVersions('p1', [
      { id: 'v-aaaaaa', name: 'Vertical', kind: 'version', editState: working, title: null },
      { id: 'v-bbbbbb', name: 'Clip', kind: 'clip', editState: stored, zoomEffects: [] },
    ]);
    expect(sent[0]?.payload).toEqual({
      id: 'p1',
      versions: [
        { id: 'v-aaaaaa', name: 'Vertical', kind: 'version', editState: to_track_form(working), title: null },
        { id: 'v-bbbbbb', name: 'Clip', kind: 'clip', editState: stored, zoomEffects: [] },
      ],
    });
  });

  it("passes the core's sentence on as it stands", async () => {
    const sentence = 'This project changed outside the editor (now at revision 7, the editor has 5).';
    const { methods } = recorder(() => Promise.reject(new Error(sentence)));
    await expect(methods.saveProjectEdits('p1', working, [], 5)).rejects.toThrow(sentence);
  });
});
