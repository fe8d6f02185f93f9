import { error_text } from '../common/error_text';
import type { Bridge } from '../desktop/bridge';

export const LOCAL_MCP_REQUEST = 'local-mcp-request';
const FAILED = 'Vantorix could not complete the request';
const INTERNAL_ERROR = -32603;

/** What a forwarded request may touch: the token's permissions, or whole edit or read access. */
export type McpAccess = Readonly<Record<string, unknown>> | 'edit' | 'read';

/** Runs one JSON-RPC message of a local agent and gives its JSON-RPC answer. */
export type McpDispatcher = (message: unknown, access: McpAccess) => Promise<unknown>;

/** The dispatcher of a build without the agents' tools: every request fails as a dispatcher failure. */
export const NO_MCP_TOOLS: McpDispatcher = () => Promise.reject(new Error(FAILED));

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
    typeof permissions === 'object' && permissions !== null && !Array.isArray(permissions)
      ? (permissions as Record<string, unknown>)
      : access === 'edit'
        ? 'edit'
        : 'read';
  return { requestId, access: granted, message };
}

/** The JSON-RPC id of a message, or null. */
function message_id(message: unknown): unknown {
  return typeof message === 'object' && message !== null && 'id' in message ? (message as { id: unknown }).id : null;
}

/** The answer to one forwarded request: the dispatcher's, or the JSON-RPC error of its failure. */
export async function answer_request(message: unknown, access: McpAccess, dispatch: McpDispatcher): Promise<unknown> {
  try {
    return await dispatch(message, access);
  } catch (error) {
    return { jsonrpc: '2.0', id: message_id(message), error: { code: INTERNAL_ERROR, message: error_text(error, FAILED) || FAILED } };
  }
}

/**
 * Serves local agents' requests that the core forwards to this window: each runs through the
 * dispatcher with the token's access and its answer goes back with `local_mcp_respond`. Once it
 * listens it tells the core with `local_mcp_host_ready`. Gives back the stop function; stopped
 * before the listener is registered, the listener is removed as soon as it is.
 */
export function start_agent_request_bridge(bridge: Pick<Bridge, 'listen' | 'invoke'>, dispatch: McpDispatcher): () => void {
  let stopped = false;
  let unlisten: (() => void) | null = null;
  bridge
    .listen(LOCAL_MCP_REQUEST, ({ payload }) => {
      const request = read_request(payload);
      if (request === null) return;
      void answer_request(request.message, request.access, dispatch).then((response) =>
        // Nothing here can mend a lost answer; the core answers its agent when none arrives.
        bridge.invoke('local_mcp_respond', { requestId: request.requestId, response }).catch(() => undefined),
      );
    })
    .then(
      (remove) => {
        if (stopped) {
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
    stopped = true;
    unlisten?.();
  };
}
