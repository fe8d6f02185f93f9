import { createServer } from 'node:http';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';
import { startApplication } from './application.js';
import { startBrowser } from './browser.js';
import { invokeAsWindow } from './editor_page.js';
import { openLibraryOnceReady } from './main_page.js';

/**
 * The web application's features as a stand-in on 127.0.0.1 answers them to the library window
 * (a page of another origin, so it allows any origin, as the web application does).
 */
async function startFeatureStandIn(features) {
  const server = createServer((request, response) => {
    const found = request.url.split('?')[0] === '/api/features';
    response.writeHead(found ? 200 : 404, { 'content-type': 'application/json', 'access-control-allow-origin': '*' });
    response.end(JSON.stringify(found ? features : {}));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((done) => server.close(done)) };
}

/**
 * The real library window of the real headless core in Debian's Chromium at 1440 × 900, with the
 * web address set to a stand-in that answers `features`, where agents' requests are answered by
 * the page's own MCP host. The tool tests of every family start here; `close` ends all of it.
 */
export async function openAgentsHarness({ features = {} } = {}) {
  const site = await startFeatureStandIn(features);
  const app = await startApplication();
  let browser;
  try {
    browser = await startBrowser();
    const page = await openLibraryOnceReady(app, browser, { width: 1440, height: 900 });
    await invokeAsWindow(page, 'save_settings', { settings: { webUrl: site.url, convexUrl: site.url } });
    return {
      app,
      page,
      invoke: (command, args) => invokeAsWindow(page, command, args),
      close: async () => {
        await browser.close();
        await app.stop();
        await site.close();
      },
    };
  } catch (error) {
    await browser?.close();
    await app.stop();
    await site.close();
    throw error;
  }
}

/** Settings → AI agents of the library window, once its status has arrived. */
export async function openAgentSettings(harness) {
  await harness.app.control('tray-click', { id: 'settings' });
  await harness.page.locator('[data-screen="settings"]').waitFor();
  await harness.page.locator('[data-settings-nav="agents"]').click();
  const section = harness.page.locator('[data-agent-settings]');
  await section.locator('[data-agent-state]').waitFor();
  return section;
}

/** An MCP client that is not the page: the SDK over HTTP with the token as its bearer. */
export async function connectAgent(port, token) {
  const client = new Client({ name: 'e2e-agent', version: '1.0.0' });
  const transport = new StreamableHTTPClientTransport(new URL(`http://127.0.0.1:${port}/mcp`), {
    requestInit: { headers: { Authorization: `Bearer ${token}` } },
  });
  await client.connect(transport);
  return client;
}

/** The JSON value of a successful tool result's text. */
export function toolValue(result) {
  if (result.isError) throw new Error(`the tool failed: ${result.content[0].text}`);
  return JSON.parse(result.content[0].text);
}

/** The value of a tool call that must succeed. */
export async function callTool(client, name, args) {
  return toolValue(await client.callTool({ name, arguments: args }));
}

/** The sentence of a tool call that must fail as a tool result (not a protocol error). */
export async function toolRefusal(client, name, args) {
  const result = await client.callTool({ name, arguments: args });
  if (!result.isError) throw new Error(`${name} should have failed, and answered ${result.content[0].text}`);
  return result.content[0].text;
}
