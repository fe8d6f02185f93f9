import { useCallback, useEffect, useMemo, useReducer } from 'react';
import { read_cloud_settings } from '../../common/cloud/cloud_settings';
import { useCloud } from '../../common/cloud/cloud_context';
import { error_text } from '../../common/error_text';
import { toast } from '../../common/ui/toast';
import { useWindowServices } from '../../desktop/window_context';
import type { Permissions } from '../tool_permissions';
import {
  agent_settings_reducer,
  INITIAL_AGENT_SETTINGS,
  type LocalMcpStatus,
  narrow_permissions,
  read_local_mcp_status,
  read_port,
  read_revealed_reply,
  read_site_flags,
  shown_areas,
  type TokenSummary,
} from './agent_settings_model';

const SETTINGS_FAILED = 'Could not change the AI agent settings';
const CREATE_FAILED = 'Could not create the token';
const PERMISSIONS_FAILED = 'Could not change the permissions';
const ROTATE_FAILED = 'Could not rotate the token';
const REVOKE_FAILED = 'Could not revoke the token';
const PERMISSIONS_SAVED = 'Permissions saved. Agents using the token see the change on their next request.';

function status_of(reply: unknown, fallback: string): LocalMcpStatus {
  const status = read_local_mcp_status(reply);
  if (status === null) throw new Error(fallback);
  return status;
}

/**
 * The AI agents section's state and actions: the server's status and tokens, the site's features,
 * and the six local MCP commands. Each command disables the section while it runs; a failure is a
 * notification with the core's sentence and leaves the last status shown.
 */
export function useAgentSettings() {
  const { desktop_api } = useWindowServices();
  const { switches } = useCloud();
  const [state, dispatch] = useReducer(agent_settings_reducer, INITIAL_AGENT_SETTINGS);

  useEffect(() => {
    let live = true;
    // A failure leaves the section empty, as a status never came.
    desktop_api.localMcpStatus().then((reply) => {
      const status = read_local_mcp_status(reply);
      if (live && status !== null) dispatch({ type: 'status', status, portFromStatus: true });
    }, () => undefined);
    desktop_api
      .getSettings()
      .then(async (reply) => {
        const url = read_cloud_settings(reply)?.webUrl ?? '';
        if (url === '') return;
        const flags = read_site_flags(await switches.fetch_web_switches(url));
        if (live) dispatch({ type: 'flags', flags });
      })
      // Without the settings the three features stay off.
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [desktop_api, switches]);

  const shown = useMemo(() => shown_areas(state.flags), [state.flags]);

  const run = useCallback(async (fallback: string, action: () => Promise<void>) => {
    dispatch({ type: 'busy', busy: true });
    try {
      await action();
    } catch (error) {
      toast.error(error_text(error, fallback) || fallback);
    } finally {
      dispatch({ type: 'busy', busy: false });
    }
  }, []);

  const saveSettings = useCallback(
    (enabled: boolean, port: number) =>
      run(SETTINGS_FAILED, async () => {
        const status = status_of(await desktop_api.saveLocalMcpSettings({ enabled, port }), SETTINGS_FAILED);
        dispatch({ type: 'status', status, portFromStatus: true });
      }),
    [desktop_api, run],
  );

  const status = state.status;
  return {
    state,
    shown,
    setEnabled: (enabled: boolean) => status !== null && void saveSettings(enabled, status.port),
    savePort: () => {
      const port = read_port(state.portText);
      if (status !== null && port !== null) void saveSettings(status.enabled, port);
    },
    setPortText: (text: string) => dispatch({ type: 'port-text', text }),
    setNewName: (name: string) => dispatch({ type: 'new-name', name }),
    setNewPermissions: (permissions: Permissions) => dispatch({ type: 'new-permissions', permissions }),
    create: () =>
      void run(CREATE_FAILED, async () => {
        const name = state.newName.trim();
        const permissions = narrow_permissions(state.newPermissions, shown);
        const reply = read_revealed_reply(await desktop_api.createLocalMcpToken(name, permissions));
        if (reply === null) throw new Error(CREATE_FAILED);
        dispatch({ type: 'revealed', status: reply.status, revealed: { name, token: reply.token, permissions } });
      }),
    toggleEditor: (id: string) => dispatch({ type: 'edit', id }),
    closeEditor: () => dispatch({ type: 'edit', id: null }),
    setEditorPermissions: (permissions: Permissions) => dispatch({ type: 'editor-permissions', permissions }),
    savePermissions: () => {
      const editor = state.editor;
      if (editor === null) return;
      void run(PERMISSIONS_FAILED, async () => {
        const reply = await desktop_api.setLocalMcpTokenPermissions(editor.id, narrow_permissions(editor.permissions, shown));
        dispatch({ type: 'saved-permissions', status: status_of(reply, PERMISSIONS_FAILED) });
        toast.success(PERMISSIONS_SAVED);
      });
    },
    rotate: (token: TokenSummary) =>
      void run(ROTATE_FAILED, async () => {
        const reply = read_revealed_reply(await desktop_api.rotateLocalMcpToken(token.id));
        if (reply === null) throw new Error(ROTATE_FAILED);
        const rotated = reply.status.tokens.find((candidate) => candidate.id === token.id);
        dispatch({ type: 'revealed', status: reply.status, revealed: { name: token.name, token: reply.token, permissions: rotated?.permissions ?? token.permissions } });
      }),
    revoke: (token: TokenSummary) =>
      void run(REVOKE_FAILED, async () => {
        dispatch({ type: 'status', status: status_of(await desktop_api.revokeLocalMcpToken(token.id), REVOKE_FAILED), portFromStatus: false });
      }),
    copyText: (text: string) => desktop_api.copyText(text),
  };
}

export type AgentSettings = ReturnType<typeof useAgentSettings>;
