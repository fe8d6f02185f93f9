import { describe, expect, it } from 'vitest';
import { FakeCore } from '../desktop/testing/fake_core';
import { create_local_mcp_services, handle_host_message, run_local_mcp_host } from './local_mcp_host';
import { fake_tool_hosts, project_reply } from './testing/fake_tool_hosts';
import { HISTORY_TOOLS } from './tools/history_tools';

const settle = () => new Promise((done) => setTimeout(done, 0));
const list = (id: number) => ({ jsonrpc: '2.0', id, method: 'tools/list' });
const names = (reply: unknown) => (reply as { result: { tools: { name: string }[] } }).result.tools.map((tool) => tool.name);

/** The answers the host gave the core, in order: the request id of each header and the body's JSON. */
async function answers_of(core: FakeCore): Promise<{ requestId: number; response: unknown }[]> {
  const calls = core.calls.filter((call) => call.command === 'local_mcp_respond');
  return Promise.all(
    calls.map(async (call) => {
      expect(call.args).toBeInstanceOf(Blob);
      return { requestId: Number(call.headers['x-request-id']), response: JSON.parse(await (call.args as unknown as Blob).text()) as unknown };
    }),
  );
}

function host_core(extra: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  const { core, hosts } = fake_tool_hosts({ local_mcp_respond: () => null, local_mcp_host_ready: () => null, ...extra });
  return { core, services: create_local_mcp_services(hosts, HISTORY_TOOLS) };
}

describe('run_local_mcp_host', () => {
  it('answers each request with the tools its permissions allow, a bad level counting as none', async () => {
    const { core, services } = host_core();
    const stop = run_local_mcp_host(core.bridge, services);
    await settle();
    expect(core.callsOf('local_mcp_host_ready')).toEqual([{}]);
    core.emit('local-mcp-request', { requestId: 1, access: 'edit', permissions: { editing: 'edit' }, message: list(1) });
    core.emit('local-mcp-request', { requestId: 2, access: 'edit', permissions: { editing: 'owner' }, message: list(2) });
    core.emit('local-mcp-request', { requestId: 3, access: 'read', permissions: null, message: list(3) });
    core.emit('local-mcp-request', { requestId: 4, access: 'something', message: { jsonrpc: '2.0', method: 'notifications/initialized' } });
    core.emit('local-mcp-request', { access: 'edit', message: list(5) });
    core.emit('local-mcp-request', 'not a request');
    await settle();
    const answers = new Map((await answers_of(core)).map((call) => [call.requestId, call.response]));
    expect([...answers.keys()].sort()).toEqual([1, 2, 3, 4]);
    expect(names(answers.get(1))).toEqual(['list_edit_history', 'undo_last_edit', 'restore_edit_snapshot']);
    expect(names(answers.get(2))).toEqual([]);
    expect(names(answers.get(3))).toEqual(['list_edit_history']);
    expect(answers.get(4)).toBeNull();
    stop();
    expect(core.listenerCount('local-mcp-request')).toBe(0);
  });

  it('matches answers to requests by id when a later request finishes first', async () => {
    const pending: ((value: unknown) => void)[] = [];
    const { core, services } = host_core({
      get_project: ({ id }) => project_reply(String(id)),
      agent_history: () => new Promise((resolve) => pending.push(resolve)),
    });
    run_local_mcp_host(core.bridge, services);
    await settle();
    const call = (id: number, videoId: string) => ({ jsonrpc: '2.0', id, method: 'tools/call', params: { name: 'list_edit_history', arguments: { videoId } } });
    core.emit('local-mcp-request', { requestId: 10, access: 'edit', message: call(1, 'first') });
    core.emit('local-mcp-request', { requestId: 11, access: 'edit', message: call(2, 'second') });
    await settle();
    expect(pending).toHaveLength(2);
    pending[1]!({ currentRevision: 7, canUndo: false, snapshots: [] });
    await settle();
    pending[0]!({ currentRevision: 3, canUndo: true, snapshots: [] });
    await settle();
    const responses = await answers_of(core);
    expect(responses.map((response) => response.requestId)).toEqual([11, 10]);
    const text = (response: unknown) => JSON.parse((response as { result: { content: { text: string }[] } }).result.content[0]!.text) as Record<string, unknown>;
    expect(text(responses[0]!.response)).toMatchObject({ videoId: 'second', currentRevision: 7 });
    expect(text(responses[1]!.response)).toMatchObject({ videoId: 'first', currentRevision: 3, canUndo: true });
  });

  it('answers a failure that escapes the dispatcher with id null, and survives an answer that fails', async () => {
    const core = new FakeCore();
    const { services } = host_core();
    run_local_mcp_host(core.bridge, { ...services, selector: { select_catalogue: () => Promise.reject(new Error('The catalogue is gone')) } });
    await settle();
    core.emit('local-mcp-request', { requestId: 7, access: 'read', message: list(9) });
    core.emit('local-mcp-request', { requestId: 8, access: 'read', message: list(10) });
    await settle();
    expect(await answers_of(core)).toEqual([
      { requestId: 7, response: { jsonrpc: '2.0', id: null, error: { code: -32603, message: 'The catalogue is gone' } } },
      { requestId: 8, response: { jsonrpc: '2.0', id: null, error: { code: -32603, message: 'The catalogue is gone' } } },
    ]);
  });

  it('removes a listener that registers after it was cleaned up, and never says it is ready', async () => {
    const { core, services } = host_core();
    core.holdListens = true;
    const stop = run_local_mcp_host(core.bridge, services);
    stop();
    core.releaseListens();
    await settle();
    expect(core.listenerCount('local-mcp-request')).toBe(0);
    expect(core.callsOf('local_mcp_host_ready')).toEqual([]);
  });
});

describe('handle_host_message', () => {
  it('answers the elements of a nested list that have an answer, and nothing for a list of notifications', async () => {
    const { services } = host_core();
    const ping = (id: number) => ({ jsonrpc: '2.0', id, method: 'ping' });
    const note = { jsonrpc: '2.0', method: 'notifications/initialized' };
    expect(await handle_host_message([ping(1), note, ping(2)], 'read', services)).toEqual([
      { jsonrpc: '2.0', id: 1, result: {} },
      { jsonrpc: '2.0', id: 2, result: {} },
    ]);
    expect(await handle_host_message([note], 'read', services)).toBeNull();
    expect(await handle_host_message([], 'read', services)).toBeNull();
  });
});
