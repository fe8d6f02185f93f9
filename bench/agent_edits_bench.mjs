// An agent's apply_edits of 50 operations on an edit at the model's limits (95 cuts, 95 texts,
// 95 objects, 15 overlay tracks, 8 audio tracks with 150 clips), asked through the local endpoint
// and answered by the real library window in Debian's Chromium, against `agent_save_edits` of a
// result of the same size sent from outside with the library window's token, in one run. Fails
// when the tool takes more than 2 × the save.
// Usage: node bench/agent_edits_bench.mjs [rounds, default 15]
import { freePort } from '../e2e/support/application.js';
import { connectAgent, openAgentsHarness, toolValue } from '../e2e/support/agents_harness.js';
import { writeRecording } from '../e2e/support/editor_fixture.js';
import { windowToken } from '../e2e/support/library_window.js';

const rounds = Number(process.argv[2] ?? 15);
const ALLOWED = 2;
const PROJECT = 'be0c4ed1-0000-4000-8000-0000000a9e55';
const SECONDS = 20;

/** Batches of at most 50 operations that fill the edit to near its limits. */
function filling() {
  const operations = [];
  for (let i = 0; i < 95; i += 1) operations.push({ type: 'cut_range', id: `cut-${i}`, startMs: 200 + i * 200, endMs: 300 + i * 200 });
  for (let i = 0; i < 95; i += 1) operations.push({ type: 'upsert_text', id: `text-${i}`, startMs: (i * 190) % 18000, endMs: ((i * 190) % 18000) + 1500, text: `Caption number ${i}` });
  for (let i = 0; i < 95; i += 1) operations.push({ type: 'upsert_object', id: `box-${i}`, kind: i % 2 === 0 ? 'rectangle' : 'callout', startMs: (i * 180) % 18000, endMs: ((i * 180) % 18000) + 1200 });
  for (let i = 0; i < 11; i += 1) operations.push({ type: 'timeline_add_track', trackId: `lane-${i}`, name: `Lane ${i}` });
  for (let i = 0; i < 8; i += 1) operations.push({ type: 'timeline_add_audio_track', trackId: `beds-${i}`, name: `Beds ${i}` });
  for (let i = 0; i < 150; i += 1) operations.push({ type: 'timeline_add_audio', id: `clip-${i}`, source: 'sfx:pop', trackId: `beds-${i % 8}`, startMs: (i * 120) % 19000 });
  const batches = [];
  for (let i = 0; i < operations.length; i += 50) batches.push(operations.slice(i, i + 50));
  return batches;
}

/** Fifty changes to the filled edit; `round` makes each round's values differ from the last. */
function changes(round) {
  const shift = (round % 2) * 100;
  const operations = [];
  for (let i = 0; i < 10; i += 1) operations.push({ type: 'upsert_text', id: `text-${i}`, text: `Round ${round} caption ${i}` });
  for (let i = 0; i < 10; i += 1) operations.push({ type: 'upsert_object', id: `box-${i}`, x: 0.3 + shift / 1000 });
  for (let i = 10; i < 20; i += 1) operations.push({ type: 'timeline_update_item', kind: 'text', id: `text-${i}`, y: 0.4 + shift / 1000, preset: 'caption' });
  for (let i = 0; i < 10; i += 1) operations.push({ type: 'timeline_update_audio', id: `clip-${i}`, volume: 0.5 + shift / 1000 });
  for (let i = 0; i < 5; i += 1) operations.push({ type: 'upsert_zoom', id: `zoom-${i}`, startMs: 1000 + i * 3000, endMs: 2000 + i * 3000, scale: 1.5 + shift / 1000 });
  for (let i = 0; i < 5; i += 1) operations.push({ type: 'set_audio', gain: 0.8 + shift / 1000 - i / 100 });
  return operations;
}

const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];

let harness;
let client;
try {
  harness = await openAgentsHarness();
  await writeRecording(harness.app.libraryDir, PROJECT, { seconds: SECONDS, size: '1280x720' });
  const port = await freePort();
  await harness.invoke('save_local_mcp_settings', { settings: { enabled: true, port } });
  const { token } = await harness.invoke('create_local_mcp_token', { name: 'Bench', access: 'edit' });
  client = await connectAgent(port, token);
  const apply = async (operations) => toolValue(await client.callTool({ name: 'apply_edits', arguments: { videoId: PROJECT, operations } }));
  for (const batch of filling()) await apply(batch);

  const origin = new URL(harness.app.mainUrl).origin;
  const headers = { 'X-Vantorix-Token': windowToken(harness.app.mainUrl), 'Content-Type': 'application/json', Origin: origin };
  const command = async (name, args) => {
    const response = await fetch(`${origin}/ipc/${name}`, { method: 'POST', headers, body: JSON.stringify(args) });
    if (!response.ok) throw new Error(`${name} answered ${response.status}: ${await response.text()}`);
    return response.json();
  };
  const stored = async () => (await command('get_project', { id: PROJECT }));

  const tool = [];
  const save = [];
  let lastState = null;
  for (let round = 0; round < rounds; round += 1) {
    const started = performance.now();
    const reply = await apply(changes(round));
    tool.push(performance.now() - started);
    if (reply.changed !== true) throw new Error('the batch changed nothing');
    // The peer: the core saving an edit of the same size, the state stored one round before.
    const project = await stored();
    const previous = lastState ?? project.editState;
    const begun = performance.now();
    await command('agent_save_edits', { id: PROJECT, expectedRevision: project.editRevision, editState: previous, zoomEffects: project.zoomEffects, summary: 'MCP: bench', versionId: null });
    save.push(performance.now() - begun);
    lastState = project.editState;
  }
  const bytes = JSON.stringify((await stored()).editState).length;
  const ratio = median(tool) / median(save);
  console.log(`apply_edits of 50 operations on an edit of ${(bytes / 1024).toFixed(0)} KiB: median ${median(tool).toFixed(1)} ms over ${rounds} rounds`);
  console.log(`agent_save_edits of such an edit from outside: median ${median(save).toFixed(1)} ms`);
  console.log(`ratio ${ratio.toFixed(2)} (at most ${ALLOWED})`);
  if (!(ratio <= ALLOWED)) process.exitCode = 1;
} finally {
  await client?.close();
  await harness?.close();
}
