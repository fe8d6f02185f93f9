// Local agents answered by the real library window: 16 connections (wrk, "Connection: close", as
// an agent's requests come) through the endpoint, the bridge and the page's MCP host in Debian's
// Chromium, in one run: `tools/list` of a token with every area at edit against `ping`, both
// answered by the page. Fails when listing reaches less than 0.7 × ping's requests per second, or
// on a connection error. Answers other than 200 are counted: a client that reconnects before the
// request thread of its last request ended can meet the endpoint's in-flight limit (503).
// Usage: node bench/agent_host_bench.mjs [seconds per measure, default 10]
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { freePort } from '../e2e/support/application.js';
import { openAgentsHarness } from '../e2e/support/agents_harness.js';

const run = promisify(execFile);
const seconds = Number(process.argv[2] ?? 10);
const REQUIRED = 0.7;

function script(method) {
  return `wrk.method = "POST"
wrk.body = '{"jsonrpc":"2.0","id":1,"method":"${method}"}'
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Connection"] = "close"
wrk.headers["Authorization"] = "Bearer " .. os.getenv("MCP_TOKEN")
done = function(summary) io.stderr:write(string.format("non-2xx %d, errors %d\\n", summary.errors.status,
  summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout)) end
`;
}

/** Requests per second of one wrk run, its answers other than 200 and its connection errors. */
async function measure(folder, method, port, token) {
  const file = join(folder, `${method.replace('/', '-')}.lua`);
  await writeFile(file, script(method));
  const { stdout, stderr } = await run('wrk', ['-t4', '-c16', `-d${seconds}s`, '-s', file, `http://127.0.0.1:${port}/mcp`], {
    env: { ...process.env, MCP_TOKEN: token },
  });
  const rps = Number(/Requests\/sec:\s+([\d.]+)/.exec(stdout)?.[1]);
  const [, non2xx, errors] = /non-2xx (\d+), errors (\d+)/.exec(stderr) ?? [];
  return { rps, non2xx: Number(non2xx), errors: Number(errors) };
}

let harness;
const folder = await mkdtemp(join(tmpdir(), 'vantorix-agent-bench-'));
try {
  harness = await openAgentsHarness();
  const port = await freePort();
  const status = await harness.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
  if (!status.running) throw new Error(`the server did not start: ${JSON.stringify(status)}`);
  const { token } = await harness.invoke('create_local_mcp_token', { name: 'Bench', access: 'edit' });
  const ping = await measure(folder, 'ping', port, token);
  const list = await measure(folder, 'tools/list', port, token);
  const ratio = list.rps / ping.rps;
  const line = (what, figures) => `${what}: ${figures.rps.toFixed(0)} requests/s, ${figures.non2xx} in-flight 503s, ${figures.errors} connection errors`;
  console.log(line('ping', ping));
  console.log(line('tools/list (every area at edit)', list));
  console.log(`ratio ${ratio.toFixed(2)} (at least ${REQUIRED})`);
  if (ping.errors + list.errors > 0 || !(ratio >= REQUIRED)) process.exitCode = 1;
} finally {
  await harness?.close();
  await rm(folder, { recursive: true, force: true });
}
