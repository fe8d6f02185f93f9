import { describe, expect, it } from 'vitest';
import { FakeCore } from '../desktop/testing/fake_core';
import { type McpAccess, NO_MCP_TOOLS, start_agent_request_bridge } from './request_bridge';

const settle = () => new Promise((done) => setTimeout(done, 0));

describe('start_agent_request_bridge', () => {
  it('answers every request through the dispatcher with the access of its token', async () => {
    const core = new FakeCore({ local_mcp_respond: () => null, local_mcp_host_ready: () => null });
    const seen: McpAccess[] = [];
    const stop = start_agent_request_bridge(core.bridge, async (message, access) => {
      seen.push(access);
      return { jsonrpc: '2.0', id: (message as { id: number }).id, result: {} };
    });
    await settle();
    expect(core.callsOf('local_mcp_host_ready')).toEqual([{}]);
    core.emit('local-mcp-request', { requestId: 'r1', access: 'read', permissions: { library: 'edit' }, message: { id: 1 } });
    core.emit('local-mcp-request', { requestId: 'r2', access: 'edit', permissions: null, message: { id: 2 } });
    core.emit('local-mcp-request', { requestId: 'r3', access: 'other', message: { id: 3 } });
    core.emit('local-mcp-request', { access: 'edit', message: { id: 4 } });
    core.emit('local-mcp-request', 'not a request');
    await settle();
    expect(seen).toEqual([{ library: 'edit' }, 'edit', 'read']);
    expect(core.callsOf('local_mcp_respond').map((call) => call.requestId)).toEqual(['r1', 'r2', 'r3']);
    stop();
    expect(core.listenerCount('local-mcp-request')).toBe(0);
  });

  it('answers a dispatcher failure with the JSON-RPC internal error and survives a failing answer', async () => {
    // Neither command is served: the answer and the ready call fail, and are ignored.
    const core = new FakeCore();
    start_agent_request_bridge(core.bridge, NO_MCP_TOOLS);
    await settle();
    core.emit('local-mcp-request', { requestId: 7, access: 'read', message: { jsonrpc: '2.0', id: 'a', method: 'tools/list' } });
    core.emit('local-mcp-request', { requestId: 8, access: 'read', message: 'garbled' });
    await settle();
    expect(core.callsOf('local_mcp_respond')).toEqual([
      { requestId: 7, response: { jsonrpc: '2.0', id: 'a', error: { code: -32603, message: 'Vantorix could not complete the request' } } },
      { requestId: 8, response: { jsonrpc: '2.0', id: null, error: { code: -32603, message: 'Vantorix could not complete the request' } } },
    ]);
  });

  it('removes a listener that registers after it was stopped, and never says it is ready', async () => {
    const core = new FakeCore({ local_mcp_host_ready: () => null });
    core.holdListens = true;
    const stop = start_agent_request_bridge(core.bridge, NO_MCP_TOOLS);
    stop();
    core.releaseListens();
    await settle();
    expect(core.listenerCount('local-mcp-request')).toBe(0);
    expect(core.callsOf('local_mcp_host_ready')).toEqual([]);
  });
});
