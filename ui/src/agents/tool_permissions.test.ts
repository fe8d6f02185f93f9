import { describe, expect, it } from 'vitest';
import {
  access_summary,
  first_unmet_requirement,
  normalize_permissions,
  parse_tool_permissions,
  type Permissions,
  permission_denied_message,
  permissions_from_access,
  read_requirement,
  requirements_met,
  TOOL_PERMISSIONS,
  tool_allowed,
  tool_refusal_text,
} from './tool_permissions';

const PLACE = 'Vantorix Desktop → Settings → AI agents';
const denied = (what: string, title: string, needed: string, have: string) =>
  `Permission denied: ${what} needs ${title}: ${needed}, and this token has ${title}: ${have}. ` +
  `Ask the owner to change this token's permissions in ${PLACE}.`;

describe('the tool permission table', () => {
  it('holds the 105 tools the core holds', () => {
    expect(TOOL_PERMISSIONS.size).toBe(105);
    expect(TOOL_PERMISSIONS.get('sop_upload')).toEqual([
      { area: 'sharing', level: 'edit' },
      { area: 'sops', level: 'read' },
    ]);
  });

  it('leaves out every tool whose requirements do not read', () => {
    const tools = parse_tool_permissions({
      good: ['library:read'],
      empty: [],
      text: 'library:read',
      area: ['files:read'],
      level: ['library:none'],
      extra: ['library:read:x'],
      number: [1],
    });
    expect([...tools.keys()]).toEqual(['good']);
  });
});

describe('tool_refusal_text and tool_allowed', () => {
  const rows: [string, Parameters<typeof tool_refusal_text>[0], string, string | null][] = [
    ['an edit tool for a reader', 'read', 'apply_edits', denied('apply_edits', 'Video editing', 'Edit', 'Read')],
    ['an edit tool for an editor', 'edit', 'apply_edits', null],
    ['another access text counts as read', 'admin', 'get_video', null],
    ['the first unmet requirement', {}, 'sop_upload', denied('sop_upload', 'Sharing and publishing', 'Edit', 'None')],
    ['then the second', { sharing: 'edit' }, 'sop_upload', denied('sop_upload', 'Guides (SOPs)', 'Read', 'None')],
    ['a level outside the three is none', { library: 'owner' }, 'list_videos', denied('list_videos', 'Library', 'Read', 'None')],
    ['both met', { sharing: 'edit', sops: 'read' }, 'sop_upload', null],
    ['a tool the table lacks', 'edit', 'rm_rf', 'Unknown tool: rm_rf'],
    ['no name', 'edit', '', 'Unknown tool: (none)'],
  ];
  it.each(rows)('%s', (_what, permissions, name, text) => {
    expect(tool_refusal_text(permissions, name, PLACE)).toBe(text);
    expect(tool_allowed(permissions, name)).toBe(text === null);
  });
});

describe('the permission model of the settings screen', () => {
  const none = normalize_permissions(null);
  const rows: [string, Permissions, string][] = [
    ['everything', permissions_from_access('edit'), 'Everything'],
    ['read only', permissions_from_access('read'), 'Read only'],
    ['another access text reads', permissions_from_access('owner'), 'Read only'],
    ['nothing', none, 'No access'],
    ['edit and read parts', { ...none, editing: 'edit', library: 'read' }, 'Edit: Video editing; Read: Library'],
    ['several labels in area order', { ...none, bugs: 'read', export: 'edit', editing: 'edit' }, 'Edit: Video editing, Export and render; Read: Bug reports'],
    ['only read', { ...permissions_from_access('read'), docs: 'none' }, 'Read: Video editing, Export and render, Sharing and publishing, Library, Screenshots, Guides (SOPs), Bug reports'],
  ];
  it.each(rows)('summarises %s', (_what, permissions, summary) => expect(access_summary(permissions)).toBe(summary));

  it('normalises each area to a known level and anything that is no object to none', () => {
    expect(normalize_permissions({ editing: 'edit', library: 'owner', docs: 2, extra: 'edit' })).toEqual({ ...normalize_permissions({}), editing: 'edit' });
    for (const value of [null, 'edit', [], 3]) expect(Object.values(normalize_permissions(value))).toEqual(Array(8).fill('none'));
  });

  it('reads requirements and finds the first unmet one', () => {
    expect(['library:read', 'sops:edit', 'library:none', 'files:read', 'library', 'library:read:x', 3].map(read_requirement)).toEqual([
      { area: 'library', level: 'read' },
      { area: 'sops', level: 'edit' },
      null,
      null,
      null,
      null,
      null,
    ]);
    const requirements = [read_requirement('sharing:edit')!, read_requirement('sops:read')!];
    expect(first_unmet_requirement({ sharing: 'edit' }, requirements)).toEqual({ area: 'sops', level: 'read' });
    expect(requirements_met({ sharing: 'edit', sops: 'edit' }, requirements)).toBe(true);
  });

  it('says what a refusal needs, with the owner or the admin as the remedy', () => {
    const sharing = read_requirement('sharing:edit')!;
    expect(permission_denied_message('share_video', sharing, 'read', false)).toBe(
      "Permission denied: share_video needs Sharing and publishing: Edit, and this token has Sharing and publishing: Read. Ask the owner to change this token's permissions in Vantorix → Settings → AI agents.",
    );
    expect(permission_denied_message('share_video', sharing, 'none', true)).toBe(
      'Permission denied: share_video needs Sharing and publishing: Edit, and this token has Sharing and publishing: None. The installation admin limits Sharing and publishing to None for every token.',
    );
  });
});
