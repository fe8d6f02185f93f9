import { error_text } from '../common/error_text';
import type { Bridge } from '../desktop/bridge';
import { CatalogueSelector } from './catalogue/catalogue_selection';
import { DESKTOP_INSTRUCTIONS } from './catalogue/instructions';
import type { ToolRecord } from './catalogue/tool_record';
import { create_desktop_backend, type DesktopBackend } from './desktop_backend';
import { DESKTOP_TOOLS } from './desktop_tools';
import type { ToolHosts } from './hosts/tool_hosts';
import { handle_mcp_message, type McpContext } from './mcp_dispatcher';
import { normalize_permissions, type Permissions } from './tool_permissions';

export const LOCAL_MCP_REQUEST = 'local-mcp-request';
const FAILED = 'Vantorix could not complete the request';
const INTERNAL_ERROR = -32603;
const REQUEST_ID_HEADER = 'x-request-id';
const PERMISSION_SETTINGS = 'Vantorix Desktop → Settings → AI agents';
const SERVER_INFO = { name: 'vantorix-local', title: 'Vantorix Desktop', version: '1.0.0' } as const;

/** What a forwarded request may touch: the token's permissions per area, or whole edit or read access. */
export type McpAccess = Permissions | 'edit' | 'read';

/** What answers the messages of one library window: the tools' adapter over its hosts and the catalogue's selector. */
export interface LocalMcpServices {
  readonly hosts: ToolHosts;
  readonly backend: DesktopBackend;
  readonly selector: Pick<CatalogueSelector<DesktopBackend>, 'select_catalogue'>;
}

export function create_local_mcp_services(hosts: ToolHosts, tools: readonly ToolRecord<DesktopBackend>[] = DESKTOP_TOOLS, now?: () => number): LocalMcpServices {
  return { hosts, backend: create_desktop_backend(hosts), selector: new CatalogueSelector(tools, now) };
}

interface ForwardedRequest {
  readonly requestId: string | number;
  readonly access: McpAccess;
  readonly message: unknown;
}

function read_request(payload: unknown): ForwardedRequest | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { requestId, access, permissions, message } = payload as Record<string, unknown>;
  if (typeof requestId !== 'string' && typeof requestId !== 'number') return null;
  const granted: McpAccess =
    typeof permissions === 'object' && permissions !== null ? normalize_permissions(permissions) : access === 'edit' ? 'edit' : 'read';
  return { requestId, access: granted, message };
}

async function context_for(access: McpAccess, services: LocalMcpServices): Promise<McpContext<DesktopBackend>> {
  const permissions = typeof access === 'string' ? undefined : access;
  return {
    backend: services.backend,
    access: typeof access === 'string' ? access : Object.values(access).includes('edit') ? 'edit' : 'read',
    permissions,
    permissionSettings: PERMISSION_SETTINGS,
    origin: '',
    // Chosen for every message: GIF search and voiceover come and go with the site (each answer kept 60 s).
    tools: await services.selector.select_catalogue(services.hosts.media),
    instructions: DESKTOP_INSTRUCTIONS,
    serverInfo: SERVER_INFO,
  };
}

/**
 * The answer to one forwarded message: the dispatcher's reply, or for a message that is itself a
 * list (an element of a batch), the replies of its elements that have one, or null when none has.
 */
export async function handle_host_message(message: unknown, access: McpAccess, services: LocalMcpServices): Promise<unknown> {
  const context = await context_for(access, services);
  if (!Array.isArray(message)) return handle_mcp_message(message, context);
  const answers = (await Promise.all(message.map((element) => handle_mcp_message(element, context)))).filter((answer) => answer !== null);
  return answers.length === 0 ? null : answers;
}

/** The host's answer, or the JSON-RPC internal error of a failure that escaped the dispatcher. */
async function answer_request(message: unknown, access: McpAccess, services: LocalMcpServices): Promise<unknown> {
  try {
    return await handle_host_message(message, access, services);
  } catch (error) {
    return { jsonrpc: '2.0', id: null, error: { code: INTERNAL_ERROR, message: error_text(error, FAILED) || FAILED } };
  }
}

/**
 * Hands one answer to the core: its JSON text as the raw body, the request id in a header. A page
 * sends a Blob far faster than the same text as a JSON argument, and answers reach megabytes.
 */
function respond(bridge: Pick<Bridge, 'invoke'>, requestId: string | number, response: unknown): Promise<unknown> {
  const body = new Blob([JSON.stringify(response ?? null)]);
  return bridge.invoke('local_mcp_respond', body, { headers: { [REQUEST_ID_HEADER]: String(requestId) } });
}

/**
 * Serves local agents' requests that the core forwards to this window, each in its own task: the
 * message runs through the dispatcher with the token's permissions and the answer goes back with
 * `local_mcp_respond`. Once it listens it tells the core with `local_mcp_host_ready`. Gives back
 * the clean-up function; cleaned up before the listener is registered, the listener is removed
 * as soon as it is.
 */
export function run_local_mcp_host(bridge: Pick<Bridge, 'listen' | 'invoke'>, services: LocalMcpServices): () => void {
  let cleaned_up = false;
  let unlisten: (() => void) | null = null;
  bridge
    .listen(LOCAL_MCP_REQUEST, ({ payload }) => {
      const request = read_request(payload);
      if (request === null) return;
      void answer_request(request.message, request.access, services).then((response) =>
        // Nothing here can mend a lost answer; the core answers its agent when none arrives.
        respond(bridge, request.requestId, response).catch(() => undefined),
      );
    })
    .then(
      (remove) => {
        if (cleaned_up) {
          remove();
          return;
        }
        unlisten = remove;
        // A failure leaves the core as it was before this window listened; nothing to undo.
        bridge.invoke('local_mcp_host_ready').catch(() => undefined);
      },
      () => undefined,
    );
  return () => {
    cleaned_up = true;
    unlisten?.();
  };
}
