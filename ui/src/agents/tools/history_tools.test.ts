import { describe, expect, it } from 'vitest';
import { create_desktop_backend } from '../desktop_backend';
import { fake_tool_hosts, project_reply } from '../testing/fake_tool_hosts';
import { HISTORY_TOOLS } from './history_tools';

const VERSION = { id: 'v-short', name: 'Short cut', kind: 'version', order: 1, editRevision: 9 };
const PROJECT = project_reply('p1', { versions: [VERSION], defaultVersionId: 'v-short', mainVersionName: '' });
const HISTORY = { currentRevision: 3, canUndo: true, snapshots: [{ snapshotId: 's1', revisionBefore: 2, revisionAfter: 3, summary: 'MCP: cut', createdAt: 5 }] };

function tools(extra: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  const { core, hosts } = fake_tool_hosts({
    get_project: ({ id }) => {
      if (id !== 'p1') throw 'That project no longer exists';
      return PROJECT;
    },
    agent_history: () => HISTORY,
    agent_undo: ({ versionId }) => ({ project: { ...PROJECT, editRevision: 4, versions: [{ ...VERSION, editRevision: 10 }] }, undone: versionId === null ? 'MCP: cut' : 'MCP: trim' }),
    agent_restore: () => ({ project: { ...PROJECT, editRevision: 5 }, changed: true, restoredRevision: 2 }),
    ...extra,
  });
  const backend = create_desktop_backend(hosts);
  const call = (name: string, args: Record<string, unknown>) => HISTORY_TOOLS.find((tool) => tool.name === name)!.call(backend, args);
  return { core, call };
}

describe('the history tools', () => {
  it('answer with the target\'s version fields before the core\'s reply', async () => {
    const { core, call } = tools();
    expect(await call('list_edit_history', { videoId: 'p1' })).toEqual({ videoId: 'p1', versionId: 'main', versionName: 'Main', isDefaultVersion: false, ...HISTORY });
    expect(await call('undo_last_edit', { videoId: 'p1', versionId: 'v-short' })).toEqual({
      videoId: 'p1',
      versionId: 'v-short',
      versionName: 'Short cut',
      isDefaultVersion: true,
      editRevision: 10,
      undone: 'MCP: trim',
    });
    expect(await call('restore_edit_snapshot', { videoId: 'p1', snapshotId: 's1', versionId: 'main' })).toEqual({
      videoId: 'p1',
      versionId: 'main',
      versionName: 'Main',
      isDefaultVersion: false,
      editRevision: 5,
      changed: true,
      restoredRevision: 2,
    });
    expect(core.callsOf('agent_history')).toEqual([{ id: 'p1', versionId: null }]);
    expect(core.callsOf('agent_undo')).toEqual([{ id: 'p1', versionId: 'v-short' }]);
    // Main, and no expected revision: both sent as null.
    expect(core.callsOf('agent_restore')).toEqual([{ id: 'p1', snapshotId: 's1', expectedRevision: null, versionId: null }]);
  });

  const refusals: [string, string, Record<string, unknown>, string][] = [
    ['an unknown project', 'list_edit_history', { videoId: 'gone' }, 'Project not found: gone. list_videos lists the projects on this computer.'],
    ['a video id of another type', 'undo_last_edit', { videoId: 42 }, 'Project not found: 42. list_videos lists the projects on this computer.'],
    ['an unknown version', 'undo_last_edit', { videoId: 'p1', versionId: 'v-x' }, "Version not found: v-x. list_versions lists this project's versions."],
    ['no snapshot id', 'restore_edit_snapshot', { videoId: 'p1' }, 'snapshotId must be a snapshotId from list_edit_history.'],
    ['an expected revision that is text', 'restore_edit_snapshot', { videoId: 'p1', snapshotId: 's1', expectedRevision: '3' }, 'expectedRevision must be a whole number, 0 or more.'],
    ['a negative expected revision', 'restore_edit_snapshot', { videoId: 'p1', snapshotId: 's1', expectedRevision: -1 }, 'expectedRevision must be a whole number, 0 or more.'],
  ];
  it.each(refusals)('refuse %s before the core is asked', async (_what, name, args, sentence) => {
    const { core, call } = tools();
    await expect(call(name, args)).rejects.toThrow(sentence);
    expect(core.calls.filter((c) => c.command.startsWith('agent_'))).toEqual([]);
  });

  it('fail with the core\'s sentence when its command fails', async () => {
    const { call } = tools({
      agent_undo: () => {
        throw 'There is no MCP edit to undo on this project';
      },
    });
    await expect(call('undo_last_edit', { videoId: 'p1' })).rejects.toThrow('There is no MCP edit to undo on this project');
  });
});
