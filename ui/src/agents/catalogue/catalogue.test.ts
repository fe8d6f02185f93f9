import { describe, expect, it } from 'vitest';
import type { MediaHost } from '../hosts/cloud_hosts';
import { permissions_from_access, normalize_permissions, type TokenPermissions } from '../tool_permissions';
import { HISTORY_TOOLS } from '../tools/history_tools';
import { AVAILABILITY_MS, CatalogueSelector } from './catalogue_selection';
import { CATALOGUE_GROUPS, desktop_catalogue } from './desktop_catalogue';
import { link_tool_result } from './link_tool_result';
import { input_schema, READ_ONLY, type ToolRecord } from './tool_record';
import { create_tool_registry } from './tool_registry';

const stand_in = (name: string): ToolRecord => ({
  name,
  title: name,
  description: `${name} tool`,
  inputSchema: input_schema({}),
  annotations: READ_ONLY,
  write: false,
  call: async () => name,
});
const MEDIA = ['media_list', 'media_search_gifs', 'voiceover_list_voices', 'voiceover_status'].map(stand_in);
const names = (tools: readonly { name: string }[]) => tools.map((tool) => tool.name);

describe('the desktop catalogue', () => {
  it('puts each family at its group and the social presets only with their flag', () => {
    expect(CATALOGUE_GROUPS).toHaveLength(15);
    const families = { 'social-presets': [stand_in('template_list')], history: HISTORY_TOOLS, media: MEDIA, 'core-reading': [stand_in('list_videos')] };
    expect(names(desktop_catalogue(families, true))).toEqual([
      'list_videos',
      'list_edit_history',
      'undo_last_edit',
      'restore_edit_snapshot',
      'media_list',
      'media_search_gifs',
      'voiceover_list_voices',
      'voiceover_status',
      'template_list',
    ]);
    expect(names(desktop_catalogue(families, false))).not.toContain('template_list');
  });

  const registry = create_tool_registry([...HISTORY_TOOLS, ...MEDIA, stand_in('not_in_the_table')]);
  const rows: [string, TokenPermissions, string[]][] = [
    ['every area edit', 'edit', ['list_edit_history', 'undo_last_edit', 'restore_edit_snapshot', ...names(MEDIA)]],
    ['every area read', 'read', ['list_edit_history', ...names(MEDIA)]],
    ['only library read', { ...normalize_permissions({}), library: 'read' }, ['media_list', 'media_search_gifs']],
    ['editing edit, the rest none', { ...normalize_permissions({}), editing: 'edit' }, ['list_edit_history', 'undo_last_edit', 'restore_edit_snapshot', 'voiceover_list_voices', 'voiceover_status']],
    ['nothing', normalize_permissions({}), []],
  ];
  it.each(rows)('lists for %s exactly the tools the table allows', (_what, permissions, listed) => {
    expect(names(registry.definitions(permissions))).toEqual(listed);
  });

  it('shows agents the declaration without the call, and finds by name', () => {
    const [first] = registry.definitions(permissions_from_access('edit'));
    expect(Object.keys(first!)).toEqual(['name', 'title', 'description', 'inputSchema', 'annotations']);
    expect(first!.inputSchema).toEqual({
      type: 'object',
      properties: { videoId: { type: 'string', description: 'Video ID from list_videos.' }, versionId: expect.objectContaining({ type: 'string' }) },
      required: ['videoId'],
      additionalProperties: false,
    });
    expect(registry.find('undo_last_edit')?.title).toBe('Undo the last MCP edit');
    expect(registry.find('nothing')).toBeNull();
  });
});

describe('select_catalogue', () => {
  function media(answers: { gifs: boolean | 'fails'; voice: boolean | 'fails' }) {
    const asked = { gifs: 0, voice: 0 };
    const host: Pick<MediaHost, 'call' | 'signedIn' | 'siteHasMedia' | 'siteHasVoiceover'> = {
      signedIn: async () => true,
      siteHasMedia: async () => true,
      call: async () => {
        asked.gifs += 1;
        if (answers.gifs === 'fails') throw new Error('offline');
        return { ok: true, value: { enabled: answers.gifs } };
      },
      siteHasVoiceover: async () => {
        asked.voice += 1;
        if (answers.voice === 'fails') throw new Error('offline');
        return answers.voice;
      },
    };
    return { host, asked, answers };
  }

  it('chooses by the two answers and asks again only after 60 seconds', async () => {
    let now = 1_000;
    const selector = new CatalogueSelector(MEDIA, () => now);
    const site = media({ gifs: true, voice: false });
    const listed = async () => names((await selector.select_catalogue(site.host)).definitions('edit'));
    expect(await listed()).toEqual(['media_list', 'media_search_gifs']);
    site.answers.voice = true;
    now += AVAILABILITY_MS - 1;
    expect(await listed()).toEqual(['media_list', 'media_search_gifs']);
    expect(site.asked).toEqual({ gifs: 1, voice: 1 });
    now += 1;
    expect(await listed()).toEqual(names(MEDIA));
    expect(site.asked).toEqual({ gifs: 2, voice: 2 });
  });

  it('counts failed checks as off, and everything on without a media host', async () => {
    const selector = new CatalogueSelector(MEDIA, () => 0);
    const failing = media({ gifs: 'fails', voice: 'fails' });
    expect(names((await selector.select_catalogue(failing.host)).definitions('edit'))).toEqual(['media_list']);
    expect(names((await selector.select_catalogue(null)).definitions('edit'))).toEqual(names(MEDIA));
    const { siteHasVoiceover: _left_out, ...no_voice_check } = media({ gifs: false, voice: false }).host;
    expect(names((await selector.select_catalogue(no_voice_check)).definitions('edit'))).toEqual(['media_list', 'voiceover_list_voices', 'voiceover_status']);
  });
});

describe('link_tool_result', () => {
  it('adds the address after every path that starts with a slash, deep and in order', () => {
    const result = { items: [{ editorPath: '/v/x', title: 'A' }, { sharePath: 'relative' }], sharePath: '/s/1', count: 2, none: null };
    const linked = link_tool_result(result, 'https://app.example');
    expect(linked).toEqual({
      items: [{ editorPath: '/v/x', editorUrl: 'https://app.example/v/x', title: 'A' }, { sharePath: 'relative' }],
      sharePath: '/s/1',
      shareUrl: 'https://app.example/s/1',
      count: 2,
      none: null,
    });
    expect(Object.keys((linked as { items: object[] }).items[0]!)).toEqual(['editorPath', 'editorUrl', 'title']);
    expect(result.items[0]).not.toHaveProperty('editorUrl');
  });
});
