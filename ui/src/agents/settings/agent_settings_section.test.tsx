// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { WebSwitchSource } from '../../common/cloud/web_switches';
import { FakeCore } from '../../desktop/testing/fake_core';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { AgentSettingsSection } from './agent_settings_section';

const TOKEN = `vtl_${'c3'.repeat(32)}`;
const ALL_EDIT = { editing: 'edit', export: 'edit', sharing: 'edit', library: 'edit', screenshots: 'edit', sops: 'edit', docs: 'edit', bugs: 'edit' };

function status(fields: Record<string, unknown> = {}) {
  return { enabled: false, port: 47823, running: false, url: 'http://127.0.0.1:47823/mcp', error: null, tokens: [], ...fields };
}

function draw(commands: Record<string, (args: Record<string, unknown>) => unknown>, switches: Record<string, unknown> = { docs: false, recordingLinks: true }) {
  const core = new FakeCore({
    local_mcp_status: () => status(),
    get_settings: () => ({ webUrl: 'https://app.example', convexUrl: '', organizations: false }),
    copy_text: () => null,
    ...commands,
  });
  const source = new WebSwitchSource(async () => ({ ok: true, json: async () => switches }));
  render_in_main_window(<AgentSettingsSection />, { core, cloud: { switches: source } });
  return core;
}

describe('AgentSettingsSection', { timeout: 30_000 }, () => {
  it('creates a custom token narrowed to the shown areas, reveals it once and puts it into the setup blocks', async () => {
    const core = draw({
      create_local_mcp_token: ({ name, permissions }) => ({
        token: TOKEN,
        status: status({ tokens: [{ id: 't1', name, access: 'edit', permissions, prefix: TOKEN.slice(0, 10), createdAt: 1, lastUsedAt: null }] }),
      }),
    });
    await screen.findByText('Off. Agents cannot connect.');
    expect(screen.getByText('No tokens yet. Create one for each agent.')).toBeTruthy();
    const presets = screen.getAllByRole('radiogroup', { name: 'Permissions' })[0]!;
    await userEvent.click(within(presets).getByRole('radio', { name: 'Custom' }));
    // Documentation is off on this site, bug reports on: seven rows.
    await waitFor(() => expect(document.querySelectorAll('[data-permission-area]')).toHaveLength(7));
    await userEvent.click(within(screen.getByRole('radiogroup', { name: 'Library' })).getByRole('radio', { name: 'Read' }));
    const name = screen.getByRole('textbox', { name: 'Token name' });
    await userEvent.clear(name);
    expect(screen.getByRole('button', { name: 'Create' })).toHaveProperty('disabled', true);
    await userEvent.type(name, '  Codex  ');
    await userEvent.click(screen.getByRole('button', { name: 'Create' }));
    await screen.findByText('Copy the token for “Codex” now. It is not shown again.');
    expect(core.callsOf('create_local_mcp_token')).toEqual([{ name: 'Codex', permissions: { ...ALL_EDIT, sharing: 'none', library: 'read', docs: 'none' } }]);
    expect(screen.getByText('Edit: Video editing, Export and render, Screenshots, Guides (SOPs), Bug reports; Read: Library')).toBeTruthy();
    expect(screen.getByText('vtl_c3c3c3… · never used')).toBeTruthy();
    const claude = document.querySelector('[data-copy-block="Claude Code (Terminal)"] pre')!;
    expect(claude.textContent).toContain(`Bearer ${TOKEN}`);
    await userEvent.click(screen.getByRole('button', { name: 'Copy setup instructions for your agent' }));
    await screen.findByRole('button', { name: 'Copied. Paste it into your agent' });
    const copied = String(core.callsOf('copy_text')[0]!.text);
    expect(copied).toContain(`- Token: ${TOKEN}`);
    expect(copied).toContain('- Library: Read. You may list videos, but not change anything.');
    expect(copied).not.toContain('Documentation articles live on your Vantorix account');
  });

  it('rotates after its confirmation and reveals the new text, and keeps the status when a command fails', async () => {
    const listed = { id: 't1', name: 'Agent', access: 'read', prefix: 'vtl_aaaaaa', createdAt: 1, lastUsedAt: null };
    const core = draw({
      local_mcp_status: () => status({ enabled: true, running: true, tokens: [listed] }),
      rotate_local_mcp_token: () => ({ token: TOKEN, status: status({ enabled: true, running: true, tokens: [{ ...listed, prefix: TOKEN.slice(0, 10), createdAt: 2 }] }) }),
      revoke_local_mcp_token: () => {
        throw 'Tokens are unavailable';
      },
    });
    await screen.findByText('http://127.0.0.1:47823/mcp');
    expect(document.querySelector('[data-token-summary]')?.textContent).toBe('Read only');
    await userEvent.click(screen.getByRole('button', { name: 'Rotate' }));
    const dialog = await screen.findByRole('dialog');
    expect(within(dialog).getByText('Rotate "Agent"? The current token stops working at once, and agents using it need the new one.')).toBeTruthy();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Rotate' }));
    await screen.findByText('Copy the token for “Agent” now. It is not shown again.');
    expect(document.querySelector('[data-copy-block="Token"] pre')?.textContent).toBe(TOKEN);
    await userEvent.click(screen.getByRole('button', { name: 'Revoke' }));
    await userEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Revoke' }));
    await screen.findByText('Tokens are unavailable');
    expect(core.callsOf('revoke_local_mcp_token')).toEqual([{ id: 't1' }]);
    expect(document.querySelectorAll('[data-token-row]')).toHaveLength(1);
  });

  it('edits a token\'s permissions in place, narrowed to the shown areas, and closes the editor once saved', async () => {
    const listed = { id: 't1', name: 'Agent', access: 'edit', prefix: 'vtl_aaaaaa', createdAt: 1, lastUsedAt: Date.UTC(2026, 4, 1, 9, 30) };
    const core = draw({
      local_mcp_status: () => status({ tokens: [listed] }),
      set_local_mcp_token_permissions: ({ permissions }) => status({ tokens: [{ ...listed, permissions }] }),
    });
    await userEvent.click(await screen.findByRole('button', { name: 'Permissions for Agent' }));
    const editor = document.querySelector<HTMLElement>('[data-token-editor]')!;
    expect(within(editor).getByText('The token stays the same.')).toBeTruthy();
    await userEvent.click(within(editor).getByRole('radio', { name: 'Custom' }));
    await userEvent.click(within(within(editor).getByRole('radiogroup', { name: 'Screenshots' })).getByRole('radio', { name: 'Read' }));
    await userEvent.click(within(editor).getByRole('button', { name: 'Save permissions' }));
    await screen.findByText('Permissions saved. Agents using the token see the change on their next request.');
    expect(core.callsOf('set_local_mcp_token_permissions')).toEqual([{ id: 't1', permissions: { ...ALL_EDIT, sharing: 'none', screenshots: 'read', docs: 'none' } }]);
    expect(document.querySelector('[data-token-editor]')).toBeNull();
    expect(document.querySelector('[data-token-use]')?.textContent).toMatch(/^vtl_aaaaaa… · used .*2026/);
  });

  it('saves a valid port only, and switches the server with the status\'s port', async () => {
    const core = draw({ save_local_mcp_settings: ({ settings }) => status({ ...(settings as object), running: true, url: 'http://127.0.0.1:5000/mcp' }) });
    const port = await screen.findByRole('textbox', { name: 'Port' });
    const save = screen.getByRole('button', { name: 'Save' });
    expect(save).toHaveProperty('disabled', true);
    await userEvent.clear(port);
    await userEvent.type(port, '80');
    expect(screen.getByText('Choose a port from 1024 to 65535.')).toBeTruthy();
    expect(save).toHaveProperty('disabled', true);
    await userEvent.clear(port);
    await userEvent.type(port, '5000');
    await userEvent.click(save);
    await screen.findByText('http://127.0.0.1:5000/mcp');
    await userEvent.click(screen.getByRole('switch', { name: 'Let AI agents on this computer edit projects' }));
    await waitFor(() => expect(core.callsOf('save_local_mcp_settings')).toHaveLength(2));
    expect(core.callsOf('save_local_mcp_settings')).toEqual([{ settings: { enabled: false, port: 5000 } }, { settings: { enabled: true, port: 5000 } }]);
  });
});
