// An agent listing the whole library: `list_videos` with type all over 1,000 projects and 1,000
// screenshots, asked through the local endpoint and answered by the real library window in Debian's
// Chromium, against the two commands it makes (`list_projects`, then `list_screenshots`), in one
// run. The tool's time includes carrying its answer between processes, so the two calls are timed
// the same way, from outside with the library window's token; their time inside the page is shown
// beside it. Fails when the tool takes more than 1.5 × the time of the two calls.
// Usage: node bench/agent_listing_bench.mjs [rounds, default 20]
import { copyFile, mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { freePort } from '../e2e/support/application.js';
import { connectAgent, openAgentsHarness, toolValue } from '../e2e/support/agents_harness.js';
import { WINDOW_CLIENT } from '../e2e/support/editor_page.js';
import { windowToken } from '../e2e/support/library_window.js';
import { writeProject } from '../e2e/support/library_fixture.js';
import { makeVideo } from '../e2e/support/media.js';

const rounds = Number(process.argv[2] ?? 20);
const ITEMS = 1000;
const ALLOWED = 1.5;

async function fill(library) {
  const shots = join(library, 'Screenshots');
  await mkdir(shots, { recursive: true });
  const first = join(shots, 'Shot 0.png');
  await makeVideo(first, { size: '64x40', codec: [], extra: ['-frames:v', '1'] });
  for (let i = 0; i < ITEMS; i += 16) {
    const batch = [];
    for (let j = i; j < Math.min(ITEMS, i + 16); j += 1) {
      const id = `b3f0c0de-0000-4000-8000-${String(j).padStart(12, '0')}`;
      batch.push(writeProject(library, id, { title: `Take ${j}`, durationMs: 60_000, createdAt: 1_700_000_000_000 + j, sizeBytes: j * 1000 }));
      if (j > 0) batch.push(copyFile(first, join(shots, `Shot ${j}.png`)));
    }
    await Promise.all(batch);
  }
}

/** The median of the times in ms. */
const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];

let harness;
let client;
try {
  harness = await openAgentsHarness();
  await fill(harness.app.libraryDir);
  const port = await freePort();
  await harness.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
  const { token } = await harness.invoke('create_local_mcp_token', { name: 'Bench', access: 'edit' });
  client = await connectAgent(port, token);
  const listed = toolValue(await client.callTool({ name: 'list_videos', arguments: { type: 'all' } }));
  if (listed.length !== 2 * ITEMS) throw new Error(`list_videos listed ${listed.length} entries, not ${2 * ITEMS}`);

  const origin = new URL(harness.app.mainUrl).origin;
  const headers = { 'X-Vantorix-Token': windowToken(harness.app.mainUrl), 'Content-Type': 'application/json', Origin: origin };
  const command = async (name) => {
    const response = await fetch(`${origin}/ipc/${name}`, { method: 'POST', headers, body: '{}' });
    if (!response.ok) throw new Error(`${name} answered ${response.status}`);
    return response.json();
  };
  const tool = [];
  const calls = [];
  const inPage = [];
  for (let round = 0; round < rounds; round += 1) {
    const started = performance.now();
    await client.callTool({ name: 'list_videos', arguments: { type: 'all' } });
    tool.push(performance.now() - started);
    const begun = performance.now();
    await command('list_projects');
    await command('list_screenshots');
    calls.push(performance.now() - begun);
    inPage.push(
      await harness.page.evaluate(async (address) => {
        const { browserNetwork, create_window_client } = await import(address);
        const { bridge } = create_window_client(location.href, browserNetwork());
        const begun = performance.now();
        await bridge.invoke('list_projects', {});
        await bridge.invoke('list_screenshots', {});
        return performance.now() - begun;
      }, WINDOW_CLIENT),
    );
  }
  const ratio = median(tool) / median(calls);
  console.log(`list_videos (type all, ${ITEMS} projects and ${ITEMS} screenshots): median ${median(tool).toFixed(1)} ms over ${rounds} rounds`);
  console.log(`list_projects + list_screenshots from outside: median ${median(calls).toFixed(1)} ms (inside the page ${median(inPage).toFixed(1)} ms)`);
  console.log(`ratio ${ratio.toFixed(2)} (at most ${ALLOWED})`);
  if (!(ratio <= ALLOWED)) process.exitCode = 1;
} finally {
  await client?.close();
  await harness?.close();
}
