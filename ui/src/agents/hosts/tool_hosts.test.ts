import { describe, expect, it } from 'vitest';
import type { SwitchesFetch } from '../../common/cloud/web_switches';
import { fake_tool_hosts } from '../testing/fake_tool_hosts';

const answering = (body: unknown, ok = true): SwitchesFetch => async () => ({ ok, json: async () => body });

describe('the tool hosts over the command layer', () => {
  it('give an empty list for a reply that is not one', async () => {
    const { hosts } = fake_tool_hosts({ list_screenshots: () => ({ screenshots: [] }), list_sop_drafts: () => null });
    expect(await hosts.library.listScreenshots()).toEqual([]);
    expect(await hosts.guides.list()).toEqual([]);
  });

  it('fail with the core\'s sentence, a command it does not serve included, and the fallback without one', async () => {
    const { hosts } = fake_tool_hosts({
      rename_project: () => {
        throw 'Enter a title';
      },
      delete_screenshot: () => {
        throw '';
      },
    });
    await expect(hosts.library.renameProject('p1', '')).rejects.toThrow('Enter a title');
    await expect(hosts.library.deleteScreenshot('/s.png')).rejects.toThrow('Vantorix could not complete the request');
    await expect(hosts.guides.writeExportFile('g1', 'a.zip', new Uint8Array([1]))).rejects.toThrow('Command write_sop_export_file not found');
  });

  it('send the optional values of history, undo and restore as null, and keep save arguments as given', async () => {
    const { core, hosts } = fake_tool_hosts({ agent_history: () => ({}), agent_undo: () => ({}), agent_restore: () => ({}), agent_save_edits: () => ({}) });
    await hosts.library.history('p1');
    await hosts.library.undo('p1', 'v1');
    await hosts.library.restore({ id: 'p1', snapshotId: 's1' });
    await hosts.library.saveEdits({ id: 'p1', expectedRevision: 4, editState: { cuts: [] }, zoomEffects: [], summary: 'MCP: cut' });
    expect(core.calls.map(({ command, args }) => [command, args])).toEqual([
      ['agent_history', { id: 'p1', versionId: null }],
      ['agent_undo', { id: 'p1', versionId: 'v1' }],
      ['agent_restore', { id: 'p1', snapshotId: 's1', expectedRevision: null, versionId: null }],
      ['agent_save_edits', { id: 'p1', expectedRevision: 4, editState: { cuts: [] }, zoomEffects: [], summary: 'MCP: cut' }],
    ]);
  });

  it('make ids from the prefix and a new UUID each time, and share through upload_published', async () => {
    const { core, hosts } = fake_tool_hosts({ upload_published: () => ({ id: 'p1' }), account: () => ({ signedIn: true }) });
    const [first, second] = [hosts.library.makeId('text'), hosts.library.makeId('text')];
    expect(first).toMatch(/^text-[0-9a-f]{8}$/);
    expect(second).not.toBe(first);
    await hosts.library.share('p1', true);
    expect(core.callsOf('upload_published')).toEqual([{ options: { id: 'p1', makePublic: true } }]);
    expect(await hosts.media.signedIn()).toBe(true);
  });

  it('read a project log through its file address, null without one', async () => {
    const { hosts } = fake_tool_hosts({});
    const project = { dir: '/library/p1/', files: { screen: 'screen.mp4', camera: null, audio: null, thumbnail: null, cursor: 'cursor.json', keys: null } };
    expect(await hosts.library.cursorLog(project)).toEqual({ path: '/library/p1/cursor.json' });
    expect(await hosts.library.keyLog(project)).toBeNull();
  });

  it('probe a recording\'s length in whole ms, and 0 without a screen file or a length', async () => {
    const { hosts } = fake_tool_hosts({});
    const files = { screen: 'screen.mp4', camera: null, audio: null, thumbnail: null, cursor: null, keys: null };
    expect(await hosts.library.probeDurationMs({ dir: '/library/p1', files })).toBe(1235);
    expect(await hosts.library.probeDurationMs({ dir: '/library/p1', files: { ...files, screen: 'broken.mp4' } })).toBe(0);
    expect(await hosts.library.probeDurationMs({ dir: '/library/p1', files: { ...files, screen: null } })).toBe(0);
  });
});

describe('the site checks of the hosts', () => {
  const with_site = (webUrl: string) => ({ get_settings: () => ({ webUrl, convexUrl: '', organizations: false }) });

  it('without a web address count every feature on but voiceover, without asking the site', async () => {
    let asked = 0;
    const { hosts } = fake_tool_hosts(with_site(''), async () => {
      asked += 1;
      return { ok: true, json: async () => ({}) };
    });
    expect([await hosts.docs.siteHasDocs(), await hosts.docs.siteHasKnowledgeBase(), await hosts.bugs.siteHasBugs(), await hosts.media.siteHasMedia()]).toEqual([true, true, true, true]);
    expect(await hosts.media.siteHasVoiceover()).toBe(false);
    expect(asked).toBe(0);
  });

  const rows: [string, SwitchesFetch, boolean[]][] = [
    ['switches off', answering({ docs: false, knowledgeBase: false, recordingLinks: false, mediaOverlays: false, aiVoiceover: true }), [false, false, false, false, true]],
    ['switches missing', answering({}), [true, true, true, true, false]],
    ['a body that is no object', answering([1, 2]), [true, true, true, true, false]],
    ['a failed status', answering({ docs: false, aiVoiceover: true }, false), [true, true, true, true, false]],
    ['a network failure', () => Promise.reject(new Error('offline')), [true, true, true, true, false]],
  ];
  it.each(rows)('read %s', async (_what, fetch, expected) => {
    const { hosts } = fake_tool_hosts(with_site('https://app.example/'), fetch);
    expect([
      await hosts.docs.siteHasDocs(),
      await hosts.docs.siteHasKnowledgeBase(),
      await hosts.bugs.siteHasBugs(),
      await hosts.media.siteHasMedia(),
      await hosts.media.siteHasVoiceover(),
    ]).toEqual(expected);
  });

  it('ask again after a failed probe and keep a good answer', async () => {
    const asked: string[] = [];
    let fail = true;
    const { hosts } = fake_tool_hosts(with_site('https://app.example//'), async (url) => {
      asked.push(url);
      return { ok: !fail, json: async () => ({ docs: false }) };
    });
    expect(await hosts.docs.siteHasDocs()).toBe(true);
    fail = false;
    expect(await hosts.docs.siteHasDocs()).toBe(false);
    expect(await hosts.bugs.siteHasBugs()).toBe(true);
    expect(asked).toEqual(['https://app.example/api/features', 'https://app.example/api/features']);
  });
});
