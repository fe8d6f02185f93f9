import { describe, expect, it } from 'vitest';
import { create_tool_registry } from './catalogue/tool_registry';
import { input_schema, READ_ONLY, type ToolRecord } from './catalogue/tool_record';
import { handle_mcp_message, type McpContext, tool_error_text } from './mcp_dispatcher';
import { permissions_from_access } from './tool_permissions';

const PLACE = 'Vantorix Desktop → Settings → AI agents';

// Two tools the permission table names: one that echoes, one whose call does what the arguments say.
function tool(name: string, call: ToolRecord['call']): ToolRecord {
  return { name, title: name, description: name, inputSchema: input_schema({}), annotations: READ_ONLY, write: false, call };
}
const TOOLS = [
  tool('get_video', async (_backend, args) => ({ echoed: args, editorPath: '/v/x', sharePath: 'v/y' })),
  tool('apply_edits', async (_backend, args) => {
    throw args.error;
  }),
];

function context(permissions: McpContext['permissions'], access: 'edit' | 'read' = 'read'): McpContext {
  return {
    tools: create_tool_registry(TOOLS),
    permissions,
    access,
    permissionSettings: PLACE,
    backend: null,
    origin: '',
    serverInfo: { name: 'vantorix-local', title: 'Vantorix Desktop', version: '1.0.0' },
    instructions: 'Read the manual.',
  };
}

const request = (method: string, params?: unknown, id: unknown = 1) => ({ jsonrpc: '2.0', id, method, ...(params === undefined ? {} : { params }) });
const call = (name: unknown, args?: unknown) => request('tools/call', { name, arguments: args });

describe('handle_mcp_message', () => {
  const rows: [string, unknown, unknown][] = [
    ['initialize with a supported version', request('initialize', { protocolVersion: '2025-06-18' }), { result: { protocolVersion: '2025-06-18' } }],
    ['initialize with an unknown version', request('initialize', { protocolVersion: '1999-01-01' }), { result: { protocolVersion: '2025-11-25' } }],
    ['initialize without params', request('initialize', null), {
      result: {
        protocolVersion: '2025-11-25',
        capabilities: { tools: { listChanged: false } },
        serverInfo: { name: 'vantorix-local', title: 'Vantorix Desktop', version: '1.0.0' },
        instructions: 'Read the manual.',
      },
    }],
    ['jsonrpc missing keeps the id', { id: 4, method: 'ping' }, { id: 4, error: { code: -32600, message: 'Invalid JSON-RPC request' } }],
    ['jsonrpc 1.0', { jsonrpc: '1.0', id: 'x', method: 'ping' }, { id: 'x', error: { code: -32600, message: 'Invalid JSON-RPC request' } }],
    ['a method that is no text', { jsonrpc: '2.0', id: 2, method: 5 }, { id: 2, error: { code: -32600 } }],
    ['a number', 7, { id: null, error: { code: -32600 } }],
    ['an array', [request('ping')], { id: null, error: { code: -32600 } }],
    ['a client response', { jsonrpc: '2.0', id: 3, result: {} }, null],
    ['a client error', { id: 3, error: { code: 1 } }, null],
    ['a notification', { jsonrpc: '2.0', method: 'notifications/initialized' }, null],
    ['ping with id null', request('ping', undefined, null), { jsonrpc: '2.0', id: null, result: {} }],
    ['resources/list', request('resources/list'), { result: { resources: [] } }],
    ['prompts/list', request('prompts/list'), { result: { prompts: [] } }],
    ['resources/read', request('resources/read'), { error: { code: -32601, message: 'Method not found: resources/read' } }],
    ['an unknown tool', call('rm_rf'), { error: { code: -32602, message: 'Unknown tool: rm_rf' } }],
    ['a tool name that is no text', call(42), { error: { code: -32602, message: 'Unknown tool: (none)' } }],
    ['a refused tool', call('apply_edits'), {
      error: {
        code: -32602,
        message: `Permission denied: apply_edits needs Video editing: Edit, and this token has Video editing: Read. Ask the owner to change this token's permissions in ${PLACE}.`,
      },
    }],
  ];
  it.each(rows)('%s', async (_what, message, expected) => {
    const answer = await handle_mcp_message(message, context(undefined));
    if (expected === null) expect(answer).toBeNull();
    else expect(answer).toMatchObject(expected as object);
  });

  it('lists only what the permissions allow, the object before the access text', async () => {
    const list = async (permissions: McpContext['permissions'], access: 'edit' | 'read') =>
      ((await handle_mcp_message(request('tools/list'), context(permissions, access))) as { result: { tools: { name: string }[] } }).result.tools.map((t) => t.name);
    expect(await list(undefined, 'edit')).toEqual(['get_video', 'apply_edits']);
    expect(await list(undefined, 'read')).toEqual(['get_video']);
    expect(await list({ ...permissions_from_access('read'), editing: 'none' }, 'edit')).toEqual([]);
  });

  it('calls a tool with its arguments object, or an empty one for any other JSON type, and links its paths', async () => {
    const text = async (args: unknown) => {
      const answer = (await handle_mcp_message(call('get_video', args), context(undefined))) as { result: { content: { type: string; text: string }[] } };
      expect(answer.result.content[0]!.type).toBe('text');
      return answer.result.content[0]!.text;
    };
    expect(JSON.parse(await text({ videoId: 'a' }))).toEqual({ echoed: { videoId: 'a' }, editorPath: '/v/x', editorUrl: '/v/x', sharePath: 'v/y' });
    for (const args of [[1, 2], 'text', 3, null, true]) expect(JSON.parse(await text(args)).echoed).toEqual({});
    expect(await text({})).toContain('\n  "echoed"');
  });

  it('answers a failing tool with isError and the cleaned sentence', async () => {
    const thrown = new Error('Uncaught Error: The cut is outside the recording.\n    at handler (edit.ts:1:1)');
    const answer = await handle_mcp_message(call('apply_edits', { error: thrown }), context(undefined, 'edit'));
    expect(answer).toEqual({ jsonrpc: '2.0', id: 1, result: { content: [{ type: 'text', text: 'The cut is outside the recording.' }], isError: true } });
  });
});

describe('tool_error_text', () => {
  const data_error = (data: unknown) => Object.assign(new Error('ignored'), { data });
  const rows: [string, unknown, string][] = [
    ['data text, trimmed', data_error('  Not signed in  '), 'Not signed in'],
    ['data object message', data_error({ code: 'X', message: 'Revision conflict' }), 'Revision conflict'],
    ['blank data falls to the message', data_error('   '), 'ignored'],
    ['every decoration', new Error('[CONVEX A(docs:get)] [Request ID: 12ab] Server Error Uncaught ConvexError: Article gone\nmore'), 'Article gone'],
    ['only the first line', new Error('First line\nsecond'), 'First line'],
    ['nothing left', new Error('Uncaught Error:   '), 'Vantorix could not complete the request. Try again.'],
    ['a thrown text', 'plain text', 'Vantorix could not complete the request. Try again.'],
    ['nothing at all', undefined, 'Vantorix could not complete the request. Try again.'],
  ];
  it.each(rows)('%s', (_what, error, text) => expect(tool_error_text(error)).toBe(text));
});
