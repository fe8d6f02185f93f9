import { describe, expect, it } from 'vitest';
import { DESKTOP_TOOLS } from '../desktop_tools';
import { create_desktop_backend } from '../desktop_backend';
import { fake_tool_hosts, project_reply } from '../testing/fake_tool_hosts';
import { OPERATION_NAMES } from './edit_batch';
import { APPLY_EDITS_TOOL, SINGLE_EDIT_TOOLS } from './edit_tools';

const WORDS = [{ text: 'hello', start: 1000, end: 1400 }, { text: 'um', start: 1500, end: 1800 }, { text: 'world', start: 1900, end: 2400 }];
const VERSION = { id: 'v-reel', name: 'Reel', kind: 'version', order: 1, editRevision: 7 };
const PROJECT = project_reply('p1', { durationMs: 20000, editRevision: 3, versions: [VERSION], transcript: { status: 'done' } });

function backend(commands: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  const { core, hosts } = fake_tool_hosts({
    get_project: ({ id }) => {
      if (id !== 'p1') throw 'That project no longer exists';
      return PROJECT;
    },
    get_transcript: () => ({ engine: 'whisper', wordTiming: 'word', durationMs: 20000, segments: [{ start: 1000, end: 2400, text: 'hello um world' }], words: WORDS }),
    agent_save_edits: ({ versionId }) => ({ project: { ...PROJECT, editRevision: versionId ? 3 : 4, versions: [{ ...VERSION, editRevision: versionId ? 8 : 7 }] }, changed: true }),
    account: () => ({ signedIn: false }),
    ...commands,
  });
  return { core, backend: create_desktop_backend(hosts) };
}

const tool = (name: string) => DESKTOP_TOOLS.find((entry) => entry.name === name)!;

describe('the edit tools', () => {
  it('declare the 33 single edits and apply_edits in catalogue order, each requiring videoId first', () => {
    const names = DESKTOP_TOOLS.map((entry) => entry.name);
    const edits = SINGLE_EDIT_TOOLS.map((entry) => entry.name);
    expect(edits).toEqual(OPERATION_NAMES.slice(0, 33));
    expect(names.slice(names.indexOf('cut_range'), names.indexOf('cut_range') + 36)).toEqual([...edits, 'apply_edits', 'timeline_list_tracks', 'audio_list_sound_effects']);
    for (const record of SINGLE_EDIT_TOOLS) {
      expect(record.inputSchema.required[0]).toBe('videoId');
      expect(record.description.endsWith('Saves a new edit revision that appears in the Vantorix editor; undo_last_edit reverts it.')).toBe(true);
      for (const [key, schema] of Object.entries(record.inputSchema.properties)) {
        expect(typeof schema.description, `${record.name}.${key}`).toBe('string');
        expect(schema.type, `${record.name}.${key}`).toBeDefined();
      }
      for (const key of record.inputSchema.required) expect(Object.keys(record.inputSchema.properties), record.name).toContain(key);
    }
    expect(tool('set_frame_style').inputSchema.required).toEqual(['videoId']);
    expect(tool('upsert_text').description).not.toContain("video's title");
    expect(APPLY_EDITS_TOOL.description).toContain(OPERATION_NAMES.join(', '));
  });

  it('saves one call as one revision from the revision read, and answers with the new state', async () => {
    const { core, backend: adapter } = backend();
    const reply = (await tool('cut_range').call(adapter, { videoId: 'p1', startMs: 5000, endMs: 6000, expectedRevision: 3 })) as Record<string, unknown>;
    expect(reply).toMatchObject({ videoId: 'p1', versionId: 'main', editRevision: 4, changed: true, editedDurationMs: 19000, results: [{ type: 'cut_range', summary: 'Cut 5.00s–6.00s' }] });
    const [save] = core.callsOf('agent_save_edits');
    expect(save).toMatchObject({ id: 'p1', expectedRevision: 3, summary: 'MCP: Cut 5.00s–6.00s' });
    expect(save?.versionId ?? null).toBeNull();
    expect((save?.editState as { version: number }).version).toBe(3);
  });

  it('edits a version against its own revision, with the transcript words', async () => {
    const { core, backend: adapter } = backend();
    const reply = await adapter.applyEdits({ videoId: 'p1', versionId: 'v-reel', operations: [{ type: 'remove_filler_words' }, { type: 'set_audio', gain: 0.5 }] });
    expect(reply).toMatchObject({ versionId: 'v-reel', versionName: 'Reel', editRevision: 8 });
    expect(core.callsOf('agent_save_edits')[0]).toMatchObject({ expectedRevision: 7, versionId: 'v-reel', summary: 'MCP: Removed 1 filler word(s): um; Updated master audio' });
  });

  it.each([
    ['a revision that moved on', { videoId: 'p1', expectedRevision: 2, operations: [{ type: 'set_audio' }] }, 'The project changed since you read it (now at revision 3, you expected 2). Read it again with get_video and retry.'],
    ['a revision as text', { videoId: 'p1', expectedRevision: '3', operations: [{ type: 'set_audio' }] }, 'expectedRevision must be a whole number, 0 or more.'],
    ['an unknown project', { videoId: 'p9', operations: [{ type: 'set_audio' }] }, 'Project not found: p9. list_videos lists the projects on this computer.'],
    ['an unknown version', { videoId: 'p1', versionId: 'v-x', operations: [{ type: 'set_audio' }] }, "Version not found: v-x. list_versions lists this project's versions."],
    ['a refused operation', { videoId: 'p1', operations: [{ type: 'set_audio' }, { type: 'remove_text', id: 't' }] }, 'operations[1] (remove_text): No text overlay with id "t"'],
    ['no operations', { videoId: 'p1', operations: [] }, 'operations must be a non-empty list'],
  ])('refuses %s and saves nothing', async (_case, request, message) => {
    const { core, backend: adapter } = backend();
    await expect(adapter.applyEdits(request)).rejects.toThrow(message);
    expect(core.callsOf('agent_save_edits')).toEqual([]);
  });

  it('looks up the media a call names once, only when signed in to a site with the shelf', async () => {
    const item = { _id: 'gif1', kind: 'gif', name: 'Party', width: 480, height: 270, durationMs: 3000 };
    const { core, backend: adapter } = backend({
      account: () => ({ signedIn: true }),
      get_settings: () => ({ webUrl: '', convexUrl: '', organizations: false }),
      media_cloud_call: () => ({ ok: true, value: [item] }),
    });
    const operations = [{ type: 'timeline_add_media', mediaId: 'gif1', id: 'g1' }, { type: 'timeline_update_media', id: 'g1', mediaId: 'gif1', loop: true }];
    const reply = await adapter.applyEdits({ videoId: 'p1', operations });
    expect(reply.editState.objects[0]).toMatchObject({ kind: 'gif', mediaId: 'gif1', loop: true, endMs: 3000 });
    expect(core.callsOf('media_cloud_call')).toEqual([{ call: 'list', args: { kinds: ['picture', 'gif', 'video'], view: 'all', limit: 500 } }]);
    await adapter.applyEdits({ videoId: 'p1', operations: [{ type: 'set_audio' }] });
    expect(core.callsOf('media_cloud_call')).toHaveLength(1);
  });

  it('lists the tracks of the stored form and the sound effects', async () => {
    const { backend: adapter } = backend();
    const tracks = (await tool('timeline_list_tracks').call(adapter, { videoId: 'p1' })) as Record<string, unknown>;
    expect(tracks).toMatchObject({ videoId: 'p1', editRevision: 3, version: 3, limits: { overlayTracks: 20, audioTracks: 10, items: 500, trackName: 60 } });
    const effects = (await tool('audio_list_sound_effects').call(adapter, { category: 'fun', query: 'REGISTER' })) as { effects: { source: string }[] };
    expect(effects.effects.map((effect) => effect.source)).toEqual(['sfx:cash-ding']);
    await expect(tool('audio_list_sound_effects').call(adapter, { category: 'loud' })).rejects.toThrow('category must be one of: ui, transition, fun');
  });
});
