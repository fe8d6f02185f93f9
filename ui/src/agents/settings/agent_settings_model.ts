import {
  type AccessLevel,
  AREA_TABLE,
  type Area,
  type AreaEntry,
  normalize_permissions,
  type Permissions,
  permissions_from_access,
  type Preset,
  preset_of,
} from '../tool_permissions';

/** One token as the status lists it; its permissions always hold every area. */
export interface TokenSummary {
  readonly id: string;
  readonly name: string;
  readonly access: 'read' | 'edit';
  readonly permissions: Permissions;
  readonly prefix: string;
  readonly createdAt: number;
  readonly lastUsedAt: number | null;
}

export interface LocalMcpStatus {
  readonly enabled: boolean;
  readonly port: number;
  readonly running: boolean;
  readonly url: string;
  readonly error: string | null;
  readonly tokens: readonly TokenSummary[];
}

function fields(value: unknown): Record<string, unknown> | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

function read_token(value: unknown): TokenSummary | null {
  const token = fields(value);
  if (token === null || typeof token.id !== 'string' || typeof token.name !== 'string') return null;
  const access = token.access === 'edit' ? 'edit' : 'read';
  return {
    id: token.id,
    name: token.name,
    access,
    // A token stored without its own areas has every area at its access level.
    permissions: fields(token.permissions) === null ? permissions_from_access(access) : normalize_permissions(token.permissions),
    prefix: typeof token.prefix === 'string' ? token.prefix : '',
    createdAt: typeof token.createdAt === 'number' ? token.createdAt : 0,
    lastUsedAt: typeof token.lastUsedAt === 'number' ? token.lastUsedAt : null,
  };
}

/** The status of a command's reply; null for anything that is not one. */
export function read_local_mcp_status(reply: unknown): LocalMcpStatus | null {
  const status = fields(reply);
  if (status === null || typeof status.port !== 'number' || typeof status.url !== 'string') return null;
  return {
    enabled: status.enabled === true,
    port: status.port,
    running: status.running === true,
    url: status.url,
    error: typeof status.error === 'string' && status.error !== '' ? status.error : null,
    tokens: (Array.isArray(status.tokens) ? status.tokens : []).flatMap((token) => read_token(token) ?? []),
  };
}

/** The new token's text and the status after the change; null for a reply of another form. */
export function read_revealed_reply(reply: unknown): { readonly token: string; readonly status: LocalMcpStatus } | null {
  const object = fields(reply);
  const status = read_local_mcp_status(object?.status);
  return object !== null && typeof object.token === 'string' && status !== null ? { token: object.token, status } : null;
}

export const PORT_MESSAGE = 'Choose a port from 1024 to 65535.';

/** The port the field's text names, or null unless it is a whole number from 1024 to 65535. */
export function read_port(text: string): number | null {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return null;
  const port = Number(trimmed);
  return port >= 1024 && port <= 65535 ? port : null;
}

/** The site features the screen follows; each is on only when the site says exactly true. */
export interface SiteFlags {
  readonly docs: boolean;
  readonly bugs: boolean;
  readonly knowledgeBase: boolean;
}

export const NO_SITE_FLAGS: SiteFlags = { docs: false, bugs: false, knowledgeBase: false };

export function read_site_flags(switches: Readonly<Record<string, unknown>> | null): SiteFlags {
  return { docs: switches?.docs === true, bugs: switches?.recordingLinks === true, knowledgeBase: switches?.knowledgeBase === true };
}

/** Every area but documentation and bug reports when the site lacks them. */
export function shown_areas(flags: SiteFlags): readonly AreaEntry[] {
  return AREA_TABLE.filter((entry) => (entry.area !== 'docs' || flags.docs) && (entry.area !== 'bugs' || flags.bugs));
}

/** A custom value with the areas the screen does not show set to none; a preset's value as it is. */
export function narrow_permissions(permissions: Permissions, shown: readonly AreaEntry[]): Permissions {
  if (preset_of(permissions) !== 'custom') return permissions;
  const visible = new Set<Area>(shown.map((entry) => entry.area));
  return Object.fromEntries(AREA_TABLE.map(({ area }) => [area, visible.has(area) ? permissions[area] : 'none'])) as Record<Area, AccessLevel>;
}

/**
 * The value after choosing a preset: every area at its level for the two presets; for "Custom",
 * sharing leaves an everything value and editing joins a read-only one, so the choice shows.
 */
export function choose_preset(current: Permissions, preset: Preset): Permissions {
  if (preset === 'everything') return permissions_from_access('edit');
  if (preset === 'read') return permissions_from_access('read');
  const from = preset_of(current);
  if (from === 'everything') return { ...current, sharing: 'none' };
  if (from === 'read') return { ...current, editing: 'edit' };
  return current;
}

/** What a row of the custom picker says its level allows. */
export function level_text(entry: AreaEntry, level: AccessLevel): string {
  if (level === 'edit') return `Can ${entry.read} and ${entry.edit}.`;
  if (level === 'read') return `Can ${entry.read}.`;
  return 'No access.';
}

export const PRESET_NOTES: Readonly<Record<Exclude<Preset, 'custom'>, string>> = {
  everything: 'Every tool, including edits, renders and sharing.',
  read: 'Agents can list and read, but never change anything.',
};

/** "{prefix}… · used {date}" in the user's locale, or "never used". */
export function token_use_line(token: Pick<TokenSummary, 'prefix' | 'lastUsedAt'>, locale?: string | readonly string[]): string {
  const used =
    token.lastUsedAt === null
      ? 'never used'
      : `used ${new Intl.DateTimeFormat(locale as string | string[] | undefined, { dateStyle: 'medium', timeStyle: 'short' }).format(token.lastUsedAt)}`;
  return `${token.prefix}… · ${used}`;
}

/** The token just created or rotated; it lives only in the section's memory. */
export interface RevealedToken {
  readonly name: string;
  readonly token: string;
  readonly permissions: Permissions;
}

export interface AgentSettingsState {
  readonly status: LocalMcpStatus | null;
  readonly portText: string;
  readonly busy: boolean;
  readonly newName: string;
  readonly newPermissions: Permissions;
  readonly editor: { readonly id: string; readonly permissions: Permissions } | null;
  readonly revealed: RevealedToken | null;
  readonly flags: SiteFlags;
}

export const INITIAL_AGENT_SETTINGS: AgentSettingsState = {
  status: null,
  portText: '',
  busy: false,
  newName: 'Claude Code',
  newPermissions: permissions_from_access('edit'),
  editor: null,
  revealed: null,
  flags: NO_SITE_FLAGS,
};

export type AgentSettingsAction =
  | { readonly type: 'status'; readonly status: LocalMcpStatus; readonly portFromStatus: boolean }
  | { readonly type: 'busy'; readonly busy: boolean }
  | { readonly type: 'flags'; readonly flags: SiteFlags }
  | { readonly type: 'port-text'; readonly text: string }
  | { readonly type: 'new-name'; readonly name: string }
  | { readonly type: 'new-permissions'; readonly permissions: Permissions }
  | { readonly type: 'edit'; readonly id: string | null }
  | { readonly type: 'editor-permissions'; readonly permissions: Permissions }
  | { readonly type: 'saved-permissions'; readonly status: LocalMcpStatus }
  | { readonly type: 'revealed'; readonly status: LocalMcpStatus; readonly revealed: RevealedToken };

export function agent_settings_reducer(state: AgentSettingsState, action: AgentSettingsAction): AgentSettingsState {
  switch (action.type) {
    case 'status':
      return { ...state, status: action.status, portText: action.portFromStatus ? String(action.status.port) : state.portText };
    case 'busy':
      return { ...state, busy: action.busy };
    case 'flags':
      return { ...state, flags: action.flags };
    case 'port-text':
      return { ...state, portText: action.text };
    case 'new-name':
      return { ...state, newName: action.name };
    case 'new-permissions':
      return { ...state, newPermissions: action.permissions };
    case 'edit': {
      if (action.id === null || state.editor?.id === action.id) return { ...state, editor: null };
      const token = state.status?.tokens.find((candidate) => candidate.id === action.id);
      return token === undefined ? state : { ...state, editor: { id: token.id, permissions: token.permissions } };
    }
    case 'editor-permissions':
      return state.editor === null ? state : { ...state, editor: { ...state.editor, permissions: action.permissions } };
    case 'saved-permissions':
      return { ...state, status: action.status, editor: null };
    case 'revealed':
      return { ...state, status: action.status, revealed: action.revealed };
  }
}
