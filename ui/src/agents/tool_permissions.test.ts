import { describe, expect, it } from 'vitest';
import { TOOL_PERMISSIONS, parse_tool_permissions, tool_allowed, tool_refusal_text } from './tool_permissions';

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
