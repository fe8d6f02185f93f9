import { describe, expect, it } from 'vitest';
import { normalize_permissions, type Permissions, permissions_from_access } from '../tool_permissions';
import { choose_preset, narrow_permissions, read_local_mcp_status, read_port, shown_areas, token_use_line } from './agent_settings_model';

const EDIT = permissions_from_access('edit');
const READ = permissions_from_access('read');
const NONE = normalize_permissions({});

describe('the port field', () => {
  const rows: [string, number | null][] = [
    ['47823', 47823],
    [' 1024 ', 1024],
    ['65535', 65535],
    ['80', null],
    ['1023', null],
    ['65536', null],
    ['47a23', null],
    ['4.5e3', null],
    ['', null],
  ];
  it.each(rows)('reads %j as %j', (text, port) => expect(read_port(text)).toBe(port));
});

describe('the permission picker', () => {
  it('turns only sharing off when Custom is chosen from everything, and only editing on from read only', () => {
    expect(choose_preset(EDIT, 'custom')).toEqual({ ...EDIT, sharing: 'none' });
    expect(choose_preset(READ, 'custom')).toEqual({ ...READ, editing: 'edit' });
    const custom: Permissions = { ...NONE, library: 'read' };
    expect(choose_preset(custom, 'custom')).toBe(custom);
    expect(choose_preset(custom, 'everything')).toEqual(EDIT);
    expect(choose_preset(custom, 'read')).toEqual(READ);
  });

  it('shows seven areas with documentation off and narrows a custom value to them, never a preset', () => {
    const shown = shown_areas({ docs: false, bugs: true, knowledgeBase: true });
    expect(shown.map((entry) => entry.area)).toEqual(['editing', 'export', 'sharing', 'library', 'screenshots', 'sops', 'bugs']);
    expect(shown_areas({ docs: false, bugs: false, knowledgeBase: false })).toHaveLength(6);
    expect(narrow_permissions({ ...EDIT, sharing: 'none' }, shown)).toEqual({ ...EDIT, sharing: 'none', docs: 'none' });
    expect(narrow_permissions(EDIT, shown)).toBe(EDIT);
  });
});

describe('the status of the core', () => {
  it('gives a token without its own areas every area at its access, and refuses what is no status', () => {
    const status = read_local_mcp_status({
      enabled: true,
      port: 47823,
      running: false,
      url: 'http://127.0.0.1:47823/mcp',
      error: 'Port 47823 is in use by another app. Choose another port.',
      tokens: [
        { id: 'a', name: 'Reader', access: 'read', prefix: 'vtl_123456', createdAt: 2, lastUsedAt: null },
        { id: 'b', name: 'Mixed', access: 'edit', permissions: { editing: 'edit', library: 'read', docs: 'owner' }, prefix: 'vtl_abcdef', createdAt: 1, lastUsedAt: 5 },
        { name: 'no id' },
      ],
    });
    expect(status?.tokens.map((token) => token.permissions)).toEqual([READ, { ...NONE, editing: 'edit', library: 'read' }]);
    expect(status?.error).toBe('Port 47823 is in use by another app. Choose another port.');
    for (const reply of [null, 'status', { port: '80', url: '' }]) expect(read_local_mcp_status(reply)).toBeNull();
  });

  it('says when a token was last used in the user\'s locale, or that it never was', () => {
    const used = Date.UTC(2026, 0, 2, 15, 4);
    expect(token_use_line({ prefix: 'vtl_123456', lastUsedAt: null })).toBe('vtl_123456… · never used');
    const line = token_use_line({ prefix: 'vtl_123456', lastUsedAt: used }, 'en-GB');
    expect(line).toBe(`vtl_123456… · used ${new Intl.DateTimeFormat('en-GB', { dateStyle: 'medium', timeStyle: 'short' }).format(used)}`);
    expect(line).toMatch(/2 Jan 2026/);
  });
});
