import { describe, expect, it } from 'vitest';
import { create_desktop_backend } from '../desktop_backend';
import { fake_tool_hosts, project_reply } from '../testing/fake_tool_hosts';
import { VERSION_TOOLS } from './version_tools';

type Version = Record<string, unknown> & { id: string; name: string };

const version = (id: string, name: string, fields: Record<string, unknown> = {}): Version => ({ id, name, kind: 'version', order: 1, editRevision: 1, createdAt: 1, ...fields });

const WORDS = Array.from({ length: 14 }, (_, i) => ({ word: `w${i}`, start: i * 1000 + 100, end: i * 1000 + 900 }));

/** A recording of 20 s with a fake core that keeps its versions as the library would. */
function recording(versions: Version[] = [], fields: Record<string, unknown> = {}) {
  let project: Record<string, unknown> = project_reply('p', { durationMs: 20_000, mainVersionName: '', versions, ...fields });
  const stored = () => project.versions as Version[];
  const { core, hosts } = fake_tool_hosts({
    get_project: ({ id }) => {
      if (id !== 'p') throw 'That project no longer exists';
      return project;
    },
    create_versions: ({ versions: added }) => {
      project = { ...project, versions: [...stored(), ...(added as Version[]).map((v, i) => ({ ...v, order: stored().length + i + 1, editRevision: 0 }))] };
      return project;
    },
    update_version: ({ versionId, patch }) => {
      const { name } = patch as { name: string };
      project = versionId === 'main' ? { ...project, mainVersionName: name } : { ...project, versions: stored().map((v) => (v.id === versionId ? { ...v, name } : v)) };
      return project;
    },
    set_default_version: ({ versionId }) => {
      project = { ...project, defaultVersionId: versionId };
      return project;
    },
    delete_version: ({ versionId }) => {
      project = { ...project, versions: stored().filter((v) => v.id !== versionId) };
      return project;
    },
    get_transcript: () => ({ engine: 'whisper-base', language: 'en', wordTiming: 'word', durationMs: 20_000, segments: [{ start: 0, end: 14_000, text: 'words' }], words: WORDS }),
  });
  const backend = create_desktop_backend(hosts);
  const call = (name: string, args: Record<string, unknown>) => VERSION_TOOLS.find((tool) => tool.name === name)!.call(backend, { videoId: 'p', ...args });
  const sent = () => core.callsOf('create_versions').flatMap((c) => c.versions as Record<string, any>[]);
  return { core, call, sent };
}

type Listed = { versions: { versionId: string; name: string; kind: string; isDefault: boolean; range?: unknown }[] };
const names = (reply: unknown) => (reply as Listed).versions.map((entry) => entry.name);

describe('list_versions', () => {
  it('lists Main first whatever the orders, then by order and oldest first', async () => {
    const { call } = recording(
      [version('v-late', 'Late', { order: 0, createdAt: 9 }), version('v-b', 'Second', { order: 2 }), version('v-early', 'Early', { order: 0, createdAt: 3 })],
      { defaultVersionId: 'v-b', mainVersionName: 'Original' },
    );
    const listed = (await call('list_versions', {})) as Listed & Record<string, unknown>;
    expect(names(listed)).toEqual(['Original', 'Early', 'Late', 'Second']);
    expect(listed.defaultVersionId).toBe('v-b');
    expect(listed.versions[3]).toMatchObject({ versionId: 'v-b', isDefaultVersion: true, isDefault: true, kind: 'version' });
    expect(Object.keys(listed.versions[0]!)).toEqual([
      'versionId', 'versionName', 'isDefaultVersion', 'name', 'kind', 'isDefault', 'order', 'editRevision', 'title', 'editedDurationMs', 'rendition',
    ]);
  });

  it('gives a clip its range and edited length from its stored trim and cuts', async () => {
    const clip = version('v-c', 'Clip 1', { kind: 'clip', editState: { trim: { startMs: 2000, endMs: 0 }, cuts: [{ id: 'c', startMs: 3000, endMs: 4000 }] } });
    const { call } = recording([clip]);
    const [, entry] = ((await call('list_versions', {})) as { versions: Record<string, unknown>[] }).versions;
    expect(entry).toMatchObject({ kind: 'clip', range: { startMs: 2000, endMs: 20_000 }, editedDurationMs: 17_000 });
  });
});

describe('create_version', () => {
  it('names a blank version after the numbered ones already taken', async () => {
    const { call, sent } = recording([version('v-2', 'Version 2'), version('v-3', 'version 3')]);
    const reply = (await call('create_version', { from: 'blank' })) as { created: Record<string, unknown> };
    expect(reply.created).toMatchObject({ name: 'Version 4', kind: 'version' });
    expect(sent()[0]).toMatchObject({ name: 'Version 4', kind: 'version', source: { kind: 'blank' }, zoomEffects: [] });
    expect(sent()[0]!.id).toMatch(/^v-[0-9a-z]{10}$/);
  });

  it('duplicates the default version by default, keeping its kind and title', async () => {
    const clip = version('v-c', 'Teaser', { kind: 'clip', title: 'Teaser title', editState: { trim: { startMs: 1000, endMs: 5000 } }, zoomEffects: [{ id: 'z', startMs: 1000, endMs: 2000, x: 0.5, y: 0.5, scale: 2 }] });
    const { call, sent } = recording([clip], { defaultVersionId: 'v-c' });
    await call('create_version', {});
    expect(sent()[0]).toMatchObject({ name: 'Teaser copy', kind: 'clip', title: 'Teaser title', source: { kind: 'duplicate', fromVersionId: 'v-c' }, zoomEffects: clip.zoomEffects });
    await call('create_version', { fromVersionId: 'main', name: '  My\n  cut ' });
    expect(sent()[1]).toMatchObject({ name: 'My cut', kind: 'version', source: { kind: 'duplicate', fromVersionId: 'main' } });
    expect(sent()[1]).not.toHaveProperty('title');
  });

  it('names a copy of Main after Main', async () => {
    const { call, sent } = recording();
    await call('create_version', { from: 'duplicate' });
    expect(sent()[0]!.name).toBe('Main copy');
  });
});

describe('create_clip', () => {
  it('cuts the first clip from source times, keeping only what overlaps it', async () => {
    const { call, sent } = recording([], {
      editState: { textOverlays: [{ id: 't-in', startMs: 3000, endMs: 4000, text: 'In' }, { id: 't-out', startMs: 15_000, endMs: 16_000, text: 'Out' }] },
    });
    const reply = (await call('create_clip', { startMs: 2000.4, endMs: 60_000 })) as Record<string, any>;
    expect(reply.range).toEqual({ startMs: 2000, endMs: 20_000 });
    expect(reply.created).toMatchObject({ name: 'Clip 1', kind: 'clip', range: { startMs: 2000, endMs: 20_000 } });
    expect(sent()[0]).toMatchObject({ kind: 'clip', source: { kind: 'selection', fromVersionId: 'main' } });
    expect(sent()[0]!.editState.trim).toEqual({ startMs: 2000, endMs: 20_000 });
  });

  it.each([
    [5, 12, { startMs: 5100, endMs: 12_900 }],
    [12, 5, { startMs: 5100, endMs: 12_900 }],
    [12, 99, { startMs: 12_100, endMs: 13_900 }],
    [3.7, undefined, { startMs: 3100, endMs: 3900 }],
  ])('spans words %s to %s', async (fromIndex, toIndex, range) => {
    const { call, sent } = recording();
    expect(((await call('create_clip', { fromIndex, toIndex })) as { range: unknown }).range).toEqual(range);
    expect(sent()[0]!.source).toEqual({ kind: 'transcript', fromVersionId: 'main' });
  });

  it('starts from the default version when none is named', async () => {
    const { call, sent } = recording([version('v-d', 'Styled', { editState: { screen: { scale: 0.8 } } })], { defaultVersionId: 'v-d' });
    await call('create_clip', { startMs: 0, endMs: 1000 });
    expect(sent()[0]).toMatchObject({ source: { kind: 'selection', fromVersionId: 'v-d' }, editState: { screen: { scale: 0.8 } } });
    await call('create_clip', { startMs: 0, endMs: 1000, fromVersionId: 'main' });
    expect(sent()[1]).toMatchObject({ name: 'Clip 2', source: { kind: 'selection', fromVersionId: 'main' }, editState: { screen: { scale: 1 } } });
  });
});

describe('update_version and delete_version', () => {
  it('rename, choose the default, or change nothing', async () => {
    const { call, core } = recording([version('v-1', 'One')]);
    expect(names(await call('update_version', { versionId: 'v-1', name: '' }))).toEqual(['Main', 'One']);
    expect(core.calls.filter((c) => c.command !== 'get_project')).toEqual([]);
    const renamed = (await call('update_version', { versionId: 'main', name: 'Original', makeDefault: true })) as Listed & { defaultVersionId: string };
    expect(names(renamed)).toEqual(['Original', 'One']);
    expect(renamed.defaultVersionId).toBe('main');
    expect(core.callsOf('update_version')).toEqual([{ id: 'p', versionId: 'main', patch: { name: 'Original' } }]);
    const chosen = (await call('update_version', { versionId: 'v-1', makeDefault: true })) as Listed;
    expect(chosen.versions[1]!.isDefault).toBe(true);
  });

  it('delete a version and answer what is left', async () => {
    const { call } = recording([version('v-1', 'One'), version('v-2', 'Two')]);
    const reply = (await call('delete_version', { versionId: 'v-1' })) as Record<string, unknown>;
    expect(reply.deleted).toEqual({ versionId: 'v-1', name: 'One' });
    expect(Object.keys(reply)).toEqual(['deleted', 'videoId', 'defaultVersionId', 'versions']);
    expect(names(reply)).toEqual(['Main', 'Two']);
  });
});

describe('the version tools refuse', () => {
  const full = Array.from({ length: 49 }, (_, i) => version(`v-${i}`, `V ${i}`));
  const limit = 'A recording can have up to 50 versions, Main included (this one has 50).';
  const tooShort = 'A clip must be at least 0.5 seconds long and inside the recording (0–20000 ms).';
  const rows: [string, Version[], string, Record<string, unknown>, string][] = [
    ['a 51st version', full, 'create_version', { from: 'blank' }, limit],
    ['a 51st duplicate', full, 'create_version', {}, limit],
    ['a 51st clip', full, 'create_clip', { startMs: 0, endMs: 5000 }, limit],
    ['an unknown source', [], 'create_version', { from: 'copy' }, 'from must be blank or duplicate'],
    ['a version that is not there', [], 'create_version', { fromVersionId: 'v-x' }, "Version not found: v-x. list_versions lists this project's versions."],
    ['a clip under half a second', [], 'create_clip', { startMs: 1000, endMs: 1400 }, tooShort],
    ['a clip past the end', [], 'create_clip', { startMs: 19_800, endMs: 25_000 }, tooShort],
    ['a clip without times', [], 'create_clip', { startMs: 1000 }, 'A clip needs startMs and endMs in source-time milliseconds.'],
    ['words that are not there', [], 'create_clip', { fromIndex: 40 }, 'Choose transcript words that exist (indexes from get_transcript).'],
    ['deleting Main', [], 'delete_version', { versionId: 'main' }, "Main is the recording's own edit and cannot be deleted."],
    ['deleting without a version', [], 'delete_version', {}, "Main is the recording's own edit and cannot be deleted."],
    ['deleting a version that is not there', [], 'delete_version', { versionId: 'v-x' }, "Version not found: v-x. list_versions lists this project's versions."],
    ['renaming a version that is not there', [], 'update_version', { versionId: 'v-x', name: 'X' }, "Version not found: v-x. list_versions lists this project's versions."],
    ['an unknown project', [], 'list_versions', { videoId: 'gone' }, 'Project not found: gone. list_videos lists the projects on this computer.'],
  ];
  it.each(rows)('%s, changing nothing', async (_what, versions, name, args, sentence) => {
    const { call, core } = recording(versions);
    await expect(call(name, args)).rejects.toThrow(sentence);
    expect(core.calls.filter((c) => !['get_project', 'get_transcript'].includes(c.command))).toEqual([]);
  });

  it('a clip from words of a project without a transcript', async () => {
    const bare = fake_tool_hosts({
      get_project: () => project_reply('p', { durationMs: 20_000 }),
      get_transcript: () => {
        throw 'No transcript';
      },
    });
    const clip = VERSION_TOOLS.find((tool) => tool.name === 'create_clip')!;
    await expect(clip.call(create_desktop_backend(bare.hosts), { videoId: 'p', fromIndex: 0 })).rejects.toThrow(
      'This project has no transcript words yet; pass startMs and endMs instead.',
    );
    expect(bare.core.callsOf('create_versions')).toEqual([]);
  });
});
