import { link_tool_result } from './catalogue/link_tool_result';
import type { ToolRegistry } from './catalogue/tool_registry';
import { type Permissions, tool_refusal_text } from './tool_permissions';

/** What the host gives the dispatcher with every message. */
export interface McpContext<Backend = unknown> {
  readonly tools: ToolRegistry<Backend>;
  /** The token's permissions; absent when only an access text came. */
  readonly permissions?: Permissions | undefined;
  readonly access: 'edit' | 'read';
  /** Where the owner changes a token, named in refusals. */
  readonly permissionSettings: string;
  readonly backend: Backend;
  /** The prefix of links added to tool results. */
  readonly origin: string;
  readonly serverInfo: { readonly name: string; readonly title: string; readonly version: string };
  readonly instructions: string;
}

const INVALID_REQUEST = -32600;
const METHOD_NOT_FOUND = -32601;
const INVALID_PARAMS = -32602;

/** Newest first; the first is answered to a client that asks for none of them. */
export const PROTOCOL_VERSIONS = ['2025-11-25', '2025-06-18', '2025-03-26', '2024-11-05'];

const FALLBACK_TOOL_ERROR = 'Vantorix could not complete the request. Try again.';

type JsonObject = Record<string, unknown>;

function is_object(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function error_reply(id: unknown, code: number, message: string) {
  return { jsonrpc: '2.0', id, error: { code, message } };
}

function result_reply(id: unknown, result: unknown) {
  return { jsonrpc: '2.0', id, result };
}

// Decorations that the backend client and thrown errors put before the sentence, in the order they stand.
const MESSAGE_DECORATIONS = [/^\[CONVEX [^\]]*\]\s*/, /^\[Request ID: [^\]]*\]\s*/, /^Server Error\s*/, /^Uncaught (?:ConvexError|Error):\s*/];

/** The sentence an agent reads for a tool's failure. */
export function tool_error_text(error: unknown): string {
  if (is_object(error) && 'data' in error) {
    const { data } = error;
    if (typeof data === 'string' && data.trim() !== '') return data.trim();
    if (is_object(data) && typeof data.message === 'string') return data.message;
  }
  if (error instanceof Error && typeof error.message === 'string') {
    let text = error.message;
    for (const decoration of MESSAGE_DECORATIONS) text = text.replace(decoration, '');
    text = (text.split('\n')[0] ?? '').trim();
    if (text !== '') return text;
  }
  return FALLBACK_TOOL_ERROR;
}

async function call_tool<Backend>(id: unknown, params: JsonObject, context: McpContext<Backend>, granted: Permissions | 'edit' | 'read') {
  const name = typeof params.name === 'string' ? params.name : '';
  const tool = context.tools.find(name);
  if (tool === null) return error_reply(id, INVALID_PARAMS, `Unknown tool: ${name === '' ? '(none)' : name}`);
  const refusal = tool_refusal_text(granted, name, context.permissionSettings);
  if (refusal !== null) return error_reply(id, INVALID_PARAMS, refusal);
  const args = is_object(params.arguments) ? params.arguments : {};
  try {
    const result = link_tool_result(await tool.call(context.backend, args), context.origin);
    return result_reply(id, { content: [{ type: 'text', text: JSON.stringify(result, null, 2) ?? 'null' }] });
  } catch (error) {
    // A failing tool is an answer the agent reads, not a protocol error.
    return result_reply(id, { content: [{ type: 'text', text: tool_error_text(error) }], isError: true });
  }
}

/** The JSON-RPC answer to one MCP message, or null for notifications and a client's responses. */
export async function handle_mcp_message<Backend>(message: unknown, context: McpContext<Backend>): Promise<unknown> {
  if (!is_object(message) || message.jsonrpc !== '2.0' || typeof message.method !== 'string') {
    if (is_object(message) && ('result' in message || 'error' in message)) return null;
    return error_reply(is_object(message) && 'id' in message ? message.id : null, INVALID_REQUEST, 'Invalid JSON-RPC request');
  }
  if (!('id' in message)) return null;
  const { id, method } = message;
  const params = is_object(message.params) ? message.params : {};
  const granted = context.permissions ?? context.access;
  switch (method) {
    case 'initialize': {
      const asked = params.protocolVersion;
      const protocolVersion = typeof asked === 'string' && PROTOCOL_VERSIONS.includes(asked) ? asked : PROTOCOL_VERSIONS[0];
      return result_reply(id, {
        protocolVersion,
        capabilities: { tools: { listChanged: false } },
        serverInfo: context.serverInfo,
        instructions: context.instructions,
      });
    }
    case 'ping':
      return result_reply(id, {});
    case 'tools/list':
      return result_reply(id, { tools: context.tools.definitions(granted) });
    case 'tools/call':
      return call_tool(id, params, context, granted);
    case 'resources/list':
      return result_reply(id, { resources: [] });
    case 'prompts/list':
      return result_reply(id, { prompts: [] });
    default:
      return error_reply(id, METHOD_NOT_FOUND, `Method not found: ${method}`);
  }
}
