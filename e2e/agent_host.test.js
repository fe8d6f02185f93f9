import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { freePort } from './support/application.js';
import { ALL_TOOLS, assertToolList, TOOL_SCHEMAS } from './support/agent_tools.js';
import { connectAgent, openAgentSettings, openAgentsHarness, toolValue } from './support/agents_harness.js';
import { waitFor } from './support/deadline.js';
import { writeProject } from './support/library_fixture.js';
import { shoot as shootPage } from './support/screenshots.js';

const PROJECT = '5e1d7a0c-0000-4000-8000-00000000a9e1';
const OTHER = '5e1d7a0c-0000-4000-8000-00000000a9e2';
// Stored edit states in the current track form, so the core keeps them as they are.
const ORIGINAL = { version: 3, tracks: [], cuts: [] };
const CUT = { version: 3, tracks: [], cuts: [{ id: 'c1', startMs: 0, endMs: 400 }] };
const TRIMMED = { version: 3, tracks: [], cuts: [{ id: 'c1', startMs: 0, endMs: 400 }], trim: { startMs: 100, endMs: 1500 } };

// What each token of the test may use: everything, only what reads, and the custom token's areas.
const READ_TOOLS = ALL_TOOLS.filter((name) => TOOL_SCHEMAS[name].readOnlyHint);
// The guide tools that need no sharing, the bug-report tools, the media shelf's list and the
// templates' list; documentation is off on this site.
const LIBRARIAN_TOOLS = [
  'list_videos', 'list_screenshots', 'rename_screenshot', 'request_export', 'get_export_status', 'delete_screenshot',
  'sop_list', 'sop_get', 'sop_create', 'sop_create_from_video', 'sop_update', 'rename_sop', 'sop_add_frame', 'sop_add_video', 'sop_blur', 'sop_delete',
  'sop_export', 'sop_import',
  'list_bug_report_formats', 'bug_get_recording_context', 'get_video_diagnostics', 'bug_save_report',
  'media_list', 'template_list',
];

describe('the library window answers local agents through its MCP host', () => {
  let harness;
  let page;
  let section;
  let port;
  const tokens = {};
  const shoot = (name) => shootPage(page, name);
  const stored = async (id) => JSON.parse(await readFile(join(harness.app.libraryDir, `${id}.vantorix`, 'project.json'), 'utf8'));

  before(async () => {
    harness = await openAgentsHarness({ features: { docs: false, recordingLinks: true } });
    page = harness.page;
    await writeProject(harness.app.libraryDir, PROJECT, { title: 'Walkthrough', editState: ORIGINAL, editRevision: 4 });
    await writeProject(harness.app.libraryDir, OTHER, { title: 'Second take', editState: ORIGINAL, editRevision: 1 });
    section = await openAgentSettings(harness);
  });
  after(async () => harness?.close());

  /** Creates a token in the section with the name given after `choose` set its permissions, and reads the revealed text. */
  async function createToken(name, choose) {
    const name_field = section.getByRole('textbox', { name: 'Token name' });
    await name_field.fill(name);
    await choose(section.locator('[data-new-token]'));
    await section.getByRole('button', { name: 'Create', exact: true }).click();
    const revealed = section.locator('[data-revealed-token]');
    await revealed.getByText(`Copy the token for “${name}” now. It is not shown again.`).waitFor();
    const text = await revealed.locator('pre').textContent();
    assert.match(text, /^vtl_[0-9a-f]{64}$/);
    return text;
  }

  it('switches the server on at a free port and creates tokens, each revealed once', async () => {
    await section.getByText('Off. Agents cannot connect.').waitFor();
    await section.getByText('No tokens yet. Create one for each agent.').waitFor();
    port = await freePort();
    const field = section.getByRole('textbox', { name: 'Port' });
    await field.fill('80a');
    await section.getByText('Choose a port from 1024 to 65535.').waitFor();
    assert.equal(await section.getByRole('button', { name: 'Save', exact: true }).isDisabled(), true);
    await field.fill(String(port));
    await section.getByRole('button', { name: 'Save', exact: true }).click();
    await section.getByRole('switch', { name: 'Let AI agents on this computer edit projects' }).click();
    await section.getByText(`http://127.0.0.1:${port}/mcp`).first().waitFor();
    assert.equal(await section.locator('[data-agent-state]').getAttribute('data-agent-state'), 'running');

    tokens.everything = await createToken('Claude Code', async () => undefined);
    await section.locator('[data-revealed-token]').scrollIntoViewIfNeeded();
    await shoot('agents-revealed-token');
    tokens.read = await createToken('Reader', (row) => row.getByRole('radio', { name: 'Read only' }).click());
    tokens.custom = await createToken('Librarian', async (row) => {
      await row.getByRole('radio', { name: 'Everything' }).click();
      await row.getByRole('radio', { name: 'Custom' }).click();
      // From everything, Custom turned sharing off; this token may not touch edits at all.
      await row.getByRole('radiogroup', { name: 'Video editing' }).getByRole('radio', { name: 'None' }).click();
      await row.getByRole('radiogroup', { name: 'Library' }).getByRole('radio', { name: 'Read' }).click();
      // Documentation is off on this site, bug reports on: seven areas to choose.
      assert.equal(await row.locator('[data-permission-area]').count(), 7);
      await row.locator('[data-permission-area="bugs"]').scrollIntoViewIfNeeded();
      await shoot('agents-custom-picker');
    });
    const rows = section.locator('[data-token-row]');
    assert.equal(await rows.count(), 3);
    assert.deepEqual(await section.locator('[data-token-summary]').allTextContents(), [
      'Edit: Export and render, Screenshots, Guides (SOPs), Bug reports; Read: Library',
      'Read only',
      'Everything',
    ]);
    // The tokens' texts are nowhere but in the revealed box: not in storage, the address or the host's log.
    const kept = await page.evaluate(() => JSON.stringify({ local: { ...localStorage }, session: { ...sessionStorage }, href: location.href }));
    const log = JSON.stringify(await harness.app.hostLines());
    for (const text of Object.values(tokens)) {
      assert.ok(!kept.includes(text));
      assert.ok(!log.includes(text));
    }
    await section.locator('[data-token-list]').evaluate((list) => list.scrollIntoView({ block: 'center' }));
    await shoot('agents-tokens');
    await section.locator('[data-manual-setup] summary').click();
    await section.locator('[data-copy-block="Claude Code (Terminal)"] pre').getByText(tokens.custom, { exact: false }).waitFor();
    await section.locator('[data-manual-setup]').scrollIntoViewIfNeeded();
    await shoot('agents-manual-setup');
    // A copied configuration reaches the clipboard whole; the host's log keeps only the token's prefix.
    const copiedFrom = (await harness.app.hostLines()).length;
    await section.getByRole('button', { name: 'Copy Claude Code (Terminal)' }).click();
    const copied = await waitFor('the configuration on the clipboard', async () =>
      (await harness.app.hostLines()).slice(copiedFrom).find((line) => line.op === 'clipboard'));
    assert.ok(!copied.text.includes(tokens.custom), copied.text);
    assert.ok(copied.text.includes(`${tokens.custom.slice(0, 10)}…`), copied.text);
  });

  it('lists to each token exactly the tools its permissions allow, with their schemas', async () => {
    const rows = [
      ['everything', ALL_TOOLS],
      ['read', READ_TOOLS],
      ['custom', LIBRARIAN_TOOLS],
    ];
    for (const [which, expected] of rows) {
      const client = await connectAgent(port, tokens[which]);
      assert.equal(client.getServerVersion().name, 'vantorix-local', which);
      assert.match(client.getInstructions() ?? '', /^Vantorix Desktop: video projects and screenshots stored on this computer\./, which);
      const { tools } = await client.listTools();
      assertToolList(assert, tools, expected, which);
      if (which === 'custom') {
        const refused = await client.callTool({ name: 'list_edit_history', arguments: { videoId: PROJECT } }).catch((error) => error);
        assert.match(String(refused.message), /Permission denied: list_edit_history needs Video editing: Read, and this token has Video editing: None\./);
      }
      await client.close();
    }
  });

  it('undoes and restores an agent edit in project.json and tells the page, table-driven', async () => {
    await page.evaluate(async () => {
      const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
      globalThis.projectEdited = [];
      await create_window_client(location.href, browserNetwork()).bridge.listen('project-edited', ({ payload }) => globalThis.projectEdited.push(payload));
    });
    const edited = async (count) => waitFor(`${count} "project-edited" events in the page`, async () => {
      const events = await page.evaluate(() => globalThis.projectEdited);
      return events.length >= count ? events : undefined;
    });
    const save = (editState, expectedRevision, summary) =>
      harness.invoke('agent_save_edits', { id: PROJECT, expectedRevision, editState, zoomEffects: [], summary, versionId: null });
    await save(CUT, 4, 'MCP: cut the intro');
    await save(TRIMMED, 5, 'MCP: trim');
    const client = await connectAgent(port, tokens.everything);
    const call = async (name, args) => toolValue(await client.callTool({ name, arguments: args }));
    const head = { videoId: PROJECT, versionId: 'main', versionName: 'Main', isDefaultVersion: true };

    const steps = [
      ['list_edit_history', () => ({ videoId: PROJECT }), (reply) => {
        assert.deepEqual({ ...reply, snapshots: reply.snapshots.map((s) => [s.revisionBefore, s.revisionAfter, s.summary]) }, {
          ...head,
          currentRevision: 6,
          canUndo: true,
          snapshots: [[5, 6, 'MCP: trim'], [4, 5, 'MCP: cut the intro']],
        });
      }, { revision: 6, state: TRIMMED }],
      ['undo_last_edit', () => ({ videoId: PROJECT, versionId: '' }), (reply) => assert.deepEqual(reply, { ...head, editRevision: 7, undone: 'MCP: trim' }),
        { revision: 7, state: CUT, event: 'Undid: MCP: trim' }],
      ['restore_edit_snapshot', (history) => ({ videoId: PROJECT, snapshotId: history.snapshots.at(-1).snapshotId, expectedRevision: 7 }),
        (reply) => assert.deepEqual(reply, { ...head, editRevision: 8, changed: true, restoredRevision: 4 }),
        { revision: 8, state: ORIGINAL, event: 'Restored revision 4' }],
      ['restore_edit_snapshot', (history) => ({ videoId: PROJECT, snapshotId: history.snapshots[0].snapshotId }),
        (reply) => assert.deepEqual(reply, { ...head, editRevision: 9, changed: true, restoredRevision: 7 }),
        { revision: 9, state: CUT, event: 'Restored revision 7' }],
    ];
    let events = (await edited(2)).length;
    for (const [name, args, check, expected] of steps) {
      const history = await call('list_edit_history', { videoId: PROJECT });
      check(await call(name, args(history)));
      const project = await stored(PROJECT);
      assert.equal(project.editRevision, expected.revision, name);
      assert.deepEqual(project.editState, expected.state, name);
      if (expected.event !== undefined) {
        events += 1;
        const last = (await edited(events)).at(-1);
        assert.deepEqual(last, { projectId: PROJECT, editRevision: expected.revision, summary: expected.event });
      }
    }
    const stale = await client.callTool({ name: 'undo_last_edit', arguments: { videoId: 'nope' } });
    assert.equal(stale.isError, true);
    assert.equal(stale.content[0].text, 'Project not found: nope. list_videos lists the projects on this computer.');
    await client.close();
  });

  it('answers two calls in flight each with its own answer when the second finishes first', async () => {
    // The first project's history is held back in the page until the second call has been answered.
    let release;
    const held = new Promise((done) => (release = done));
    await page.route('**/ipc/agent_history', async (route) => {
      if (JSON.parse(route.request().postData()).id === PROJECT) await held;
      await route.continue();
    });
    const first = await connectAgent(port, tokens.read);
    const second = await connectAgent(port, tokens.read);
    const order = [];
    const ask = (client, id) =>
      client.callTool({ name: 'list_edit_history', arguments: { videoId: id } }).then((result) => {
        order.push(id);
        return toolValue(result);
      });
    const slow = ask(first, PROJECT);
    const fast = await ask(second, OTHER);
    release();
    const late = await slow;
    assert.deepEqual(order, [OTHER, PROJECT]);
    assert.deepEqual([fast.videoId, fast.currentRevision, fast.canUndo], [OTHER, 1, false]);
    assert.deepEqual([late.videoId, late.currentRevision], [PROJECT, 9]);
    await page.unroute('**/ipc/agent_history');
    await Promise.all([first.close(), second.close()]);
  });

  it('rotates and revokes in the section after their dialogs: the old text is refused at once', async () => {
    const status = async (token) =>
      (await fetch(`http://127.0.0.1:${port}/mcp`, {
        method: 'POST',
        headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
        body: JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'ping' }),
      })).status;
    assert.equal(await status(tokens.read), 200);
    const reader = section.locator('[data-token-row]').filter({ hasText: 'Reader' });
    await reader.getByRole('button', { name: 'Rotate' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('Rotate "Reader"? The current token stops working at once, and agents using it need the new one.').waitFor();
    await dialog.getByRole('button', { name: 'Rotate' }).click();
    const revealed = section.locator('[data-revealed-token]');
    await revealed.getByText('Copy the token for “Reader” now. It is not shown again.').waitFor();
    const rotated = await revealed.locator('pre').textContent();
    assert.notEqual(rotated, tokens.read);
    assert.equal(await status(tokens.read), 401);
    assert.equal(await status(rotated), 200);

    await reader.getByRole('button', { name: 'Revoke' }).click();
    await dialog.getByText('Revoke "Reader"? Agents using it lose access at once.').waitFor();
    await dialog.getByRole('button', { name: 'Revoke' }).click();
    await waitFor('the revoked token to leave the list', async () => ((await section.locator('[data-token-row]').count()) === 2 ? true : undefined));
    assert.equal(await status(rotated), 401);
    assert.equal(await status(tokens.everything), 200);
  });
});
