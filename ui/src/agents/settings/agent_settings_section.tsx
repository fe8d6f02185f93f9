import { KeyRound, TriangleAlert } from 'lucide-react';
import { useState } from 'react';
import { PLACES } from '../../common/platform_names';
import { Button } from '../../common/ui/button';
import { type Confirmation, ConfirmDialog } from '../../common/ui/confirm_dialog';
import { Input } from '../../common/ui/field';
import { SettingsHeading } from '../../common/ui/settings_section';
import { Spinner } from '../../common/ui/spinner';
import { Switch } from '../../common/ui/switch';
import { setup_instructions, setup_snippets } from '../agent_setup_text';
import { access_summary } from '../tool_permissions';
import { PORT_MESSAGE, read_port, token_use_line, type TokenSummary } from './agent_settings_model';
import { CopyBlock, useCopied } from './copy_block';
import { PermissionPicker } from './permission_picker';
import { type AgentSettings, useAgentSettings } from './use_agent_settings';

const SWITCH_LABEL = `Let AI agents on ${PLACES.this_computer} edit projects`;

function TokenRow({ token, settings }: { readonly token: TokenSummary; readonly settings: AgentSettings }) {
  const { state, shown } = settings;
  const editing = state.editor?.id === token.id ? state.editor : null;
  const [confirmation, setConfirmation] = useState<Confirmation | null>(null);
  return (
    <li className="flex flex-col gap-3 px-4 py-3" data-token-row={token.id}>
      <div className="flex items-center gap-3">
        <KeyRound className="size-4 shrink-0 text-fg-subtle" aria-hidden />
        <div className="flex min-w-0 flex-1 flex-col gap-0.5">
          <span className="truncate text-sm font-medium text-fg">{token.name}</span>
          <span className="text-xs text-fg-muted" data-token-summary="">
            {access_summary(token.permissions)}
          </span>
          <span className="font-mono text-xs text-fg-subtle" data-token-use="">
            {token_use_line(token, navigator.languages)}
          </span>
        </div>
        <Button size="xs" variant="outline" disabled={state.busy} aria-label={`Permissions for ${token.name}`} aria-expanded={editing !== null} onClick={() => settings.toggleEditor(token.id)}>
          Permissions
        </Button>
        <Button
          size="xs"
          variant="outline"
          disabled={state.busy}
          onClick={() =>
            setConfirmation({
              confirm: 'Rotate',
              text: `Rotate "${token.name}"? The current token stops working at once, and agents using it need the new one.`,
              run: () => settings.rotate(token),
            })
          }
        >
          Rotate
        </Button>
        <Button
          size="xs"
          variant="outline"
          disabled={state.busy}
          onClick={() => setConfirmation({ confirm: 'Revoke', text: `Revoke "${token.name}"? Agents using it lose access at once.`, run: () => settings.revoke(token) })}
        >
          Revoke
        </Button>
      </div>
      {editing !== null && (
        <div className="flex flex-col gap-3 rounded-lg bg-surface-sunken p-3" data-token-editor="">
          <PermissionPicker compact value={editing.permissions} shown={shown} disabled={state.busy} onChange={settings.setEditorPermissions} />
          <div className="flex items-center gap-2">
            <Button size="sm" variant="primary" disabled={state.busy} onClick={settings.savePermissions}>
              Save permissions
            </Button>
            <Button size="sm" variant="ghost" disabled={state.busy} onClick={settings.closeEditor}>
              Cancel
            </Button>
            <span className="text-xs text-fg-subtle">The token stays the same.</span>
          </div>
        </div>
      )}
      {confirmation !== null && <ConfirmDialog confirmation={confirmation} onClose={() => setConfirmation(null)} />}
    </li>
  );
}

function ConnectAnAgent({ settings }: { readonly settings: AgentSettings }) {
  const { state } = settings;
  const port = state.status?.port ?? 47823;
  const revealed = state.revealed;
  const snippets = setup_snippets(port, revealed?.token ?? null);
  const instructions = setup_instructions(port, revealed?.token ?? null, revealed?.permissions ?? null, {
    docs: state.flags.docs,
    knowledgeBase: state.flags.knowledgeBase,
    bugs: state.flags.bugs,
  });
  const { copied, copy } = useCopied(settings.copyText, 2_000);
  const blocks: readonly [string, string][] = [
    ['Claude Code (Terminal)', snippets.claudeCode],
    ['Codex: shell profile', snippets.exportToken],
    ['Codex: ~/.codex/config.toml', snippets.codex],
    ['Clients that only run stdio servers (mcp-remote)', snippets.stdio],
  ];
  return (
    <div className="flex flex-col gap-3 border-t border-line pt-4" data-connect-agent="">
      <h3 className="text-sm font-semibold text-fg">Connect an agent</h3>
      <p className="text-xs leading-5 text-fg-subtle">
        Copy the setup instructions and paste them into Claude Code, Codex or another agent. It connects itself.
        {revealed !== null
          ? ' They include the token you just created.'
          : ' Create or rotate a token first to include it, or the agent will read VANTORIX_LOCAL_TOKEN or ask you for it.'}
      </p>
      <Button variant="primary" size="sm" className="self-start" onClick={() => void copy(instructions)}>
        {copied ? 'Copied. Paste it into your agent' : 'Copy setup instructions for your agent'}
      </Button>
      <details className="group rounded-lg border border-line" data-manual-setup="">
        <summary className="cursor-pointer px-3 py-2 text-sm font-medium text-fg select-none">Manual setup</summary>
        <div className="flex flex-col gap-4 border-t border-line p-3">
          {blocks.map(([label, text]) => (
            <CopyBlock key={label} label={label} text={text} copy={settings.copyText} />
          ))}
        </div>
      </details>
    </div>
  );
}

/** Settings → AI agents: the local MCP server, its port, the tokens with their permissions, and how agents connect. */
export function AgentSettingsSection() {
  const settings = useAgentSettings();
  const { state, shown } = settings;
  const status = state.status;
  const portValid = read_port(state.portText);
  const portInvalid = state.portText.trim() !== '' && portValid === null;
  return (
    <div className="flex flex-col pb-5" data-agent-settings="">
      <SettingsHeading title="AI agents" />
      {status === null ? null : (
        <div className="mx-5 flex flex-col gap-4">
          <div className="flex items-start gap-3">
            <div className="flex-1">
              <Switch label={SWITCH_LABEL} checked={status.enabled} disabled={state.busy} onChange={settings.setEnabled} />
            </div>
            {state.busy && <Spinner size="sm" label="Working" className="mt-1" />}
          </div>
          <div className="flex flex-col gap-1 text-xs leading-5 text-fg-subtle">
            <p>
              Claude Code, Codex and other MCP clients use the same editing tools as Vantorix on the web. Agents connect only from {PLACES.this_computer}, and only with a
              token below.
            </p>
            <p>Copy an item's ID from its menu and paste it to your agent.</p>
          </div>
          {status.error !== null ? (
            <div role="alert" className="flex items-start gap-2 rounded-lg bg-danger-soft px-3 py-2.5 text-xs text-danger-soft-fg" data-agent-state="error">
              <TriangleAlert className="mt-0.5 size-4 shrink-0" aria-hidden />
              {status.error}
            </div>
          ) : (
            <p className="text-sm text-fg" data-agent-state={status.running ? 'running' : 'off'}>
              {status.running ? (
                <>
                  Running at <span className="font-mono">{status.url}</span>
                </>
              ) : (
                'Off. Agents cannot connect.'
              )}
            </p>
          )}
          <div className="flex flex-col gap-1.5">
            <label className="flex items-center gap-3">
              <span className="text-sm font-medium text-fg">Port</span>
              <Input
                className="w-28"
                inputMode="numeric"
                aria-label="Port"
                aria-invalid={portInvalid || undefined}
                value={state.portText}
                disabled={state.busy}
                onChange={(event) => settings.setPortText(event.target.value)}
              />
              <Button size="sm" variant="outline" disabled={state.busy || portValid === null || portValid === status.port} onClick={settings.savePort}>
                Save
              </Button>
            </label>
            {portInvalid && <p className="text-xs text-danger">{PORT_MESSAGE}</p>}
          </div>
          <div className="flex flex-col gap-2 border-t border-line pt-4">
            <h3 className="text-sm font-semibold text-fg">Tokens</h3>
            {status.tokens.length === 0 ? (
              <p className="text-xs text-fg-subtle">No tokens yet. Create one for each agent.</p>
            ) : (
              <ul className="flex flex-col divide-y divide-line rounded-lg border border-line" data-token-list="">
                {status.tokens.map((token) => (
                  <TokenRow key={token.id} token={token} settings={settings} />
                ))}
              </ul>
            )}
          </div>
          <div className="flex flex-col gap-3" data-new-token="">
            <div className="flex items-center gap-2">
              <Input
                className="max-w-xs"
                placeholder="Claude Code"
                aria-label="Token name"
                value={state.newName}
                disabled={state.busy}
                onChange={(event) => settings.setNewName(event.target.value)}
              />
              <Button size="sm" variant="primary" disabled={state.busy || state.newName.trim() === ''} onClick={settings.create}>
                Create
              </Button>
            </div>
            <PermissionPicker value={state.newPermissions} shown={shown} disabled={state.busy} onChange={settings.setNewPermissions} />
          </div>
          {state.revealed !== null && (
            <div className="flex flex-col gap-2 rounded-lg border border-warning-soft bg-warning-soft/40 p-3" data-revealed-token="">
              <p className="text-sm font-medium text-fg">Copy the token for “{state.revealed.name}” now. It is not shown again.</p>
              <CopyBlock label="Token" text={state.revealed.token} copy={settings.copyText} />
            </div>
          )}
          <ConnectAnAgent settings={settings} />
        </div>
      )}
    </div>
  );
}
