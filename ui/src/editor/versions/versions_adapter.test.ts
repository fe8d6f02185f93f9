import { describe, expect, it } from 'vitest';
import { project_fixture } from '../../common/project/testing/project_fixture';
import type { NewVersion } from '../../desktop/edit_save_methods';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { clip_fields_line, read_clip_fields } from './clip_dialog_model';
import { edit_after_delete, manage_entry_detail, menu_entry_detail } from './version_menu_texts';
import { create_versions_adapter, type VersionsBridge } from './versions_adapter';
import { edit_entries } from '../../common/project/version_entries';

const version = (id: string, name: string, patch: Record<string, unknown> = {}) => ({
  id,
  name,
  kind: 'version',
  order: 1,
  editState: null,
  zoomEffects: [],
  editRevision: 0,
  ...patch,
});

/** A bridge over one project held in memory: every command answers it, changed. */
function memoryBridge(project: ReturnType<typeof project_fixture>) {
  const created: NewVersion[][] = [];
  const opened: string[] = [];
  let ids = 0;
  const bridge: VersionsBridge = {
    getProject: async () => project,
    createVersions: async (versions) => {
      created.push([...versions]);
      return project;
    },
    updateVersion: async () => project,
    setDefaultVersion: async () => project,
    deleteVersion: async () => project,
    mainProject: () => ({ editState: normalize_edit_state({}, 10_000, false), zoomEffects: [] }),
    open: (id) => opened.push(id),
    changed: () => undefined,
    newId: () => `0000000${(ids += 1)}-aaaa-4bbb-8ccc-dddddddddddd`,
  };
  return { bridge, created, opened };
}

describe('the versions adapter', () => {
  it('names a new blank version after the names in use, whatever their case', async () => {
    const project = project_fixture({ versions: [version('v-aaaaaa', 'Version 2'), version('v-bbbbbb', 'version 3', { order: 2 })] });
    const { bridge, created } = memoryBridge(project);
    const adapter = create_versions_adapter(bridge, project, 'main', 10_000);
    expect(adapter.versions.map((entry) => entry.name)).toEqual(['Main', 'Version 2', 'version 3']);
    const id = await adapter.createBlank();
    expect(id).toBe('v-00000001aa');
    expect(created[0]?.[0]).toMatchObject({ id, name: 'Version 4', kind: 'version', source: { kind: 'blank' }, zoomEffects: [] });
  });

  it('copies an edit with its look and settings under "{name} copy"', async () => {
    const trimmed = { version: 2, trim: { startMs: 1000, endMs: 4000 } };
    const project = project_fixture({
      versions: [version('v-aaaaaa', 'Short', { editState: trimmed, zoomEffects: [{ id: 'z', startMs: 1500, endMs: 2500 }], title: 'Hook', captionStyle: { size: 3 } })],
    });
    const { bridge, created } = memoryBridge(project);
    await create_versions_adapter(bridge, project, 'v-aaaaaa', 10_000).duplicate('v-aaaaaa');
    const copy = created[0]?.[0];
    expect(copy).toMatchObject({ name: 'Short copy', kind: 'version', source: { kind: 'duplicate', fromVersionId: 'v-aaaaaa' }, title: 'Hook', captionStyle: { size: 3 } });
    expect((copy?.editState as { trim: unknown }).trim).toEqual({ startMs: 1000, endMs: 4000 });
    expect(copy?.zoomEffects).toHaveLength(1);
  });

  it('makes every clip of one call or none, naming blank ones Clip 1, Clip 2 …', async () => {
    const project = project_fixture();
    const { bridge, created } = memoryBridge(project);
    const adapter = create_versions_adapter(bridge, project, 'main', 10_000);
    const ids = await adapter.createClips(
      [
        { startMs: 1000, endMs: 3000, name: ' ', source: 'selection' },
        { startMs: 4000, endMs: 12_000, name: 'Ending', source: 'words' },
      ],
      'main',
    );
    expect(ids).toHaveLength(2);
    expect(created[0]?.map((clip) => [clip.name, clip.kind, (clip.editState as { trim: unknown }).trim])).toEqual([
      ['Clip 1', 'clip', { startMs: 1000, endMs: 3000 }],
      ['Ending', 'clip', { startMs: 4000, endMs: 10_000 }],
    ]);
    await expect(adapter.createClips([{ startMs: 10_200, endMs: 10_600, name: '', source: 'selection' }], 'main')).rejects.toThrow(
      'A clip must be at least 0.5 seconds long and inside the recording (0–10000 ms).',
    );
    expect(created).toHaveLength(1);
  });
});

describe('the menu texts', () => {
  const project = project_fixture({
    defaultVersionId: 'v-bbbbbb',
    versions: [version('v-aaaaaa', 'Teaser', { kind: 'clip', editState: { version: 2, trim: { startMs: 65_000, endMs: 150_000 } } }), version('v-bbbbbb', 'Long', { order: 2 })],
    durationMs: 300_000,
  });
  const entries = edit_entries(project);

  it.each([
    ['the open edit', 'v-bbbbbb', 'v-bbbbbb', 'Current version', 'Current version'],
    ['a clip, by its stretch', 'v-aaaaaa', 'main', '1:05–2:30', '1:05–2:30'],
    ['the default', 'v-bbbbbb', 'main', 'Plays on the video’s link', 'Version'],
    ['Main', 'main', 'v-aaaaaa', 'Version', 'Version'],
  ])('%s', (_, id, active, inMenu, inDialog) => {
    const entry = entries.find((candidate) => candidate.versionId === id);
    if (entry === undefined) throw new Error(id);
    expect(menu_entry_detail(entry, active)).toBe(inMenu);
    expect(manage_entry_detail(entry, active)).toBe(inDialog);
  });

  it('opens the default, else Main, after the open edit is deleted', () => {
    expect(edit_after_delete(entries, 'v-aaaaaa')).toBe('v-bbbbbb');
    expect(edit_after_delete(entries, 'v-bbbbbb')).toBe('main');
  });
});

describe('the clip dialog fields', () => {
  it.each([
    ['a stretch', '1.0', '3.5', { valid: true, startMs: 1000, endMs: 3500 }, '0:01 to 0:03 of the recording.'],
    ['shorter than half a second', '10.2', '10.6', { valid: false }, 'At least 0.5 seconds, inside the recording (0–12.0 s).'],
    ['before the start', '-1', '2', { valid: false }, 'At least 0.5 seconds, inside the recording (0–12.0 s).'],
    ['past the end by more than a millisecond', '11', '12.002', { valid: false }, 'At least 0.5 seconds, inside the recording (0–12.0 s).'],
    ['up to the end and a millisecond', '11', '12.001', { valid: true, startMs: 11_000, endMs: 12_001 }, '0:11 to 0:12 of the recording.'],
    ['not numbers', 'soon', '', { valid: false }, 'At least 0.5 seconds, inside the recording (0–12.0 s).'],
  ])('%s', (_, start, end, fields, line) => {
    const read = read_clip_fields(start, end, 12_000);
    expect(read).toEqual(fields);
    expect(clip_fields_line(read, 12_000)).toBe(line);
  });
});
