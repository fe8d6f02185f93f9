import { describe, expect, it } from 'vitest';
import { agent_permission_lines, setup_instructions, setup_snippets } from './agent_setup_text';
import { normalize_permissions, permissions_from_access } from './tool_permissions';

const TOKEN = `vtl_${'ab'.repeat(32)}`;

describe('setup_snippets', () => {
  it('carries the token, or each snippet its own placeholder', () => {
    const blank = setup_snippets(47823, null);
    expect(blank.claudeCode).toBe(
      'claude mcp add --scope user --transport http vantorix-local http://127.0.0.1:47823/mcp --header "Authorization: Bearer $VANTORIX_LOCAL_TOKEN"',
    );
    expect(blank.exportToken).toBe('export VANTORIX_LOCAL_TOKEN=vtl_…');
    expect(blank.codex).toBe('[mcp_servers.vantorix-local]\nurl = "http://127.0.0.1:47823/mcp"\nbearer_token_env_var = "VANTORIX_LOCAL_TOKEN"');
    expect(JSON.parse(blank.stdio)).toEqual({
      mcpServers: {
        'vantorix-local': {
          command: 'npx',
          args: ['-y', 'mcp-remote', 'http://127.0.0.1:47823/mcp', '--header', 'Authorization:${AUTH_HEADER}'],
          env: { AUTH_HEADER: 'Bearer vtl_…' },
        },
      },
    });
    const filled = setup_snippets(5000, TOKEN);
    for (const snippet of [filled.claudeCode, filled.exportToken, filled.stdio]) expect(snippet).toContain(TOKEN);
    expect(filled.codex).not.toContain(TOKEN);
  });
});

describe('agent_permission_lines', () => {
  it('names the mentioned areas without a token, and each area\'s level with one', () => {
    const families = { guides: true, docs: false, bugs: true };
    expect(agent_permission_lines(null, 'the place', families)).toEqual([
      'Permissions: the token decides which tools you see. Each feature area (video editing, export and render, sharing and publishing, library, screenshots, guides (sops), bug reports) is None, Read or Edit. A tool you are not allowed to use is not listed, and a call to it is refused with a message naming the permission it needs. Tell me if you need more access; I change it in the place.',
    ]);
    const lines = agent_permission_lines({ ...normalize_permissions({}), editing: 'edit', library: 'read' }, 'the place', families);
    expect(lines).toHaveLength(9);
    expect(lines[1]).toBe(
      '- Video editing: Edit. You may see a video\'s edit state, transcript and edit history and cut, trim, edit by transcript, add zooms, text and objects, change layouts, camera, aspect, frame style and audio, and undo.',
    );
    expect(lines[4]).toBe('- Library: Read. You may list videos, but not change anything.');
    expect(lines[2]).toBe('- Export and render: None. You cannot use these tools.');
    expect(lines.some((line) => line.startsWith('- Documentation articles'))).toBe(false);
  });
});

describe('setup_instructions', () => {
  it('includes the revealed token and its permissions, and the families the site has', () => {
    const text = setup_instructions(47900, TOKEN, permissions_from_access('read'), { docs: true, knowledgeBase: true, bugs: false });
    expect(text).toContain(`- Token: ${TOKEN}`);
    expect(text).toContain('   claude mcp add --scope user --transport http vantorix-local http://127.0.0.1:47900/mcp');
    expect(text).toContain('Knowledge base and help centre:');
    expect(text).not.toContain('Bug reports (when');
    expect(text).toContain('- Guides (SOPs): Read. You may list, read and export guides, but not change anything.');
    expect(text.split('\n').at(-1)).toMatch(/^Notes: the server only answers on this computer \(127\.0\.0\.1\)/);
  });

  it('without a token tells the agent where to find one, and counts the knowledge base only with documentation', () => {
    const text = setup_instructions(47823, null, null, { docs: false, knowledgeBase: true, bugs: true });
    expect(text).toContain('- Token: read it from the VANTORIX_LOCAL_TOKEN environment variable.');
    expect(text).not.toContain('Knowledge base and help centre:');
    expect(text).toContain('Bug reports (when the workspace has the bug capture add-on)');
    expect(text).toContain('Permissions: the token decides which tools you see.');
  });
});
