import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import { openCloudScreen } from './support/cloud_screen.js';
import { waitFor } from './support/deadline.js';
import { makeVideo } from './support/media.js';
import { startMediaServer } from './support/media_server.js';
import { startObjectStore } from './support/object_store.js';
import { shoot } from './support/screenshots.js';

const run = promisify(execFile);

/** The RGB value of one pixel of a JPEG, decoded by ffmpeg. */
async function pixel(jpeg, x, y) {
  const folder = await mkdtemp(join(tmpdir(), 'vantorix-shot-'));
  const path = join(folder, 'shot.jpg');
  await writeFile(path, jpeg);
  const { stdout } = await run('ffmpeg', ['-v', 'error', '-i', path, '-vf', `format=rgb24,crop=2:2:${x}:${y}`, '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'], { encoding: 'buffer' });
  return [...stdout.subarray(0, 3)];
}

/** The page's logs as the capture snippet writes them: a click, a failing payment request, an error. */
function captureLogs() {
  const events = [
    { t: 400, kind: 'navigation', url: 'https://shop.test/cart', title: 'Cart', transition: 'load' },
    { t: 900, kind: 'action', action: 'click', target: { name: 'Pay now' }, x: 640, y: 300 },
    { t: 1100, kind: 'request', method: 'POST', url: 'https://api.shop.test/pay', status: 500, statusText: 'Internal Server Error', durationMs: 210, requestHeaders: [{ name: 'Content-Type', value: 'application/json' }], requestBody: '{"amount":42}', mimeType: 'application/json', type: 'fetch' },
    { t: 1300, kind: 'exception', name: 'TypeError', message: "Cannot read properties of undefined (reading 'total')" },
    { t: 1500, kind: 'console', level: 'warn', text: 'Retrying payment' },
    ...Array.from({ length: 40 }, (_, i) => ({ t: 1600 + i * 10, kind: 'request', method: 'GET', url: `https://shop.test/assets/${i}.js`, status: 200, statusText: 'OK', durationMs: 5, mimeType: 'text/javascript', type: 'script' })),
  ];
  return {
    page: { url: 'https://shop.test/cart', title: 'Cart' },
    device: { timeZone: 'Europe/Paris', os: { name: 'macOS', version: '15.2', architecture: 'arm64' }, browser: { name: 'Chrome', version: '131' }, viewport: { width: 1280, height: 720, dpr: 2 }, language: 'fr-FR' },
    segments: { startedAtEpochMs: Date.UTC(2026, 11, 19, 9, 0) },
    metadata: { plan: 'pro', flags: { beta: true } },
    droppedEvents: 0,
    events,
  };
}

describe('a bug report with its gzip logs in Chromium against the headless core', () => {
  let screen;
  let page;
  let media;
  let objects;
  let saveFolder;

  before(async () => {
    saveFolder = await mkdtemp(join(tmpdir(), 'vantorix-har-'));
    const videoPath = join(saveFolder, 'report.mp4');
    await makeVideo(videoPath, { seconds: 3, size: '1280x720' });
    media = await startMediaServer({
      '/logs.json.gz': { body: gzipSync(JSON.stringify(captureLogs())), type: 'application/octet-stream' },
      '/report.mp4': { body: await readFile(videoPath), type: 'video/mp4' },
    });
    objects = await startObjectStore();
    const report = {
      report: {
        reportId: 'rep1',
        formatId: 'default',
        title: 'Checkout: 500 error!',
        fields: { summary: 'Paying fails with a server error.', actual: 'Nothing happens after Pay now.' },
        steps: [],
        status: 'draft',
        draftedBy: 'ai',
        format: {
          name: 'Standard bug report',
          sections: [
            { id: 'summary', label: 'Summary', kind: 'text', required: true, hint: 'One or two sentences: what is broken.' },
            { id: 'steps', label: 'Steps to reproduce', kind: 'steps', required: true },
            { id: 'actual', label: 'Actual result', kind: 'text', required: true },
            { id: 'severity', label: 'Severity', kind: 'select', options: ['Critical', 'High', 'Medium', 'Low'] },
          ],
        },
      },
      video: { _id: 'vid1', url: `${media.origin}/report.mp4`, durationMs: 3000, width: 1280, height: 720, sizeBytes: 120_000 },
      page: { visibility: 'team', createdBy: 'Kat Johnson', sourceLabel: 'Checkout bug', createdAt: Date.now() - 2 * 86_400_000, activity: [{ kind: 'ai_drafted', byName: 'Vantorix', at: Date.now() - 120_000 }] },
      transcript: { segments: [{ startMs: 800, text: 'I press pay and nothing happens' }], status: 'done' },
      diagnostics: { eventsUrl: `${media.origin}/logs.json.gz`, counts: { errors: 1, warnings: 1, failedRequests: 1, requests: 41, actions: 1, droppedEvents: 0 }, highlights: [] },
      submission: { guestName: 'Kat Johnson', country: 'fr', createdAt: Date.UTC(2026, 11, 19, 9, 0) },
      formats: [
        { id: 'default', name: 'Standard bug report', builtIn: true },
        { id: 'f_short', name: 'Short report', sections: [{ id: 'summary', label: 'Summary', kind: 'text' }] },
      ],
      shareLinks: [{ _id: 'sh1', name: 'For the client', token: 'tok1', hasPassword: true, shareDevtools: 'summary' }],
      canEdit: true,
      aiAvailable: true,
    };
    const comments = [];
    screen = await openCloudScreen({
      features: { recordingLinks: true },
      functions: () => ({
        queries: {
          'bugReports:get': ({ args }) => (args.reportId === 'rep1' ? { ...report } : null),
          'recordingLinks:list': () => ({
            enabled: true,
            secretConfigured: true,
            captureSites: 1,
            links: [{ _id: 'l1', name: 'Checkout bug', status: 'open', bugReport: { formatId: 'default' }, uses: 1, createdAt: Date.now(), mine: true, canManage: true }],
            submissions: [{ _id: 's1', linkId: 'l1', videoId: 'vid1', guestName: 'Kat Johnson', createdAt: Date.now(), seen: true }],
          }),
          'bugReports:list': () => ({ enabled: true, reports: [{ _id: 'rep1', videoId: 'vid1', linkId: 'l1', title: 'Checkout: 500 error!', createdAt: Date.now(), durationMs: 3000, status: 'draft' }] }),
          'captureSites:list': () => ({ sites: [], links: [] }),
          'bugReports:comments': () => comments,
          'bugReports:members': () => [
            { userId: 'u1', name: 'Kat Bell', email: 'kat@shop.test' },
            { userId: 'u2', name: 'Omar Diaz', email: 'omar@shop.test' },
          ],
        },
        mutations: {
          'bugReports:save': ({ args }) => {
            report.report = { ...report.report, title: args.title, steps: args.steps.map((step) => ({ screenshotStorageId: null, screenshotUrl: null, screenshotAtMs: null, click: null, ...step })) };
            return null;
          },
          'r2:generateUploadUrl': () => {
            const key = `shot${objects.files.size + 1}`;
            return { url: `${objects.url}/${key}.jpg`, key };
          },
          'r2:syncMetadata': () => null,
          'bugReports:changeFormat': () => null,
          'bugReports:remove': () => null,
          'bugReports:addComment': ({ args }) => {
            comments.push({ _id: `c${comments.length + 1}`, authorName: 'Dana Reyes', createdAt: Date.UTC(2026, 11, 19, 10, 5), tMs: args.tMs ?? null, body: args.body, mentions: [{ name: 'Kat Bell' }], canDelete: true });
            return null;
          },
          'bugReports:ensureLink': () => {
            report.page = { ...report.page, publicId: 'pub1' };
            return { publicId: 'pub1' };
          },
          'bugReports:setVisibility': ({ args }) => {
            report.page = { ...report.page, visibility: args.visibility, shareDevtools: args.shareDevtools };
            return null;
          },
          'devtools:setShareMode': ({ args }) => {
            report.shareLinks = report.shareLinks.map((link) => (link._id === args.shareLinkId ? { ...link, shareDevtools: args.mode } : link));
            return null;
          },
        },
        actions: {
          'bugReports:attachScreenshot': ({ args }) => {
            report.report = {
              ...report.report,
              steps: report.report.steps.map((step, i) => (i === args.stepIndex ? { ...step, screenshotStorageId: args.storageId, screenshotUrl: `${objects.url}/${args.storageId}.jpg` } : step)),
            };
            return null;
          },
          'bugReportActions:draftWithAi': () => {
            report.report = { ...report.report, fields: { ...report.report.fields, summary: 'The payment request fails with a 500.' }, draftedBy: 'ai' };
            return { missingRequired: [] };
          },
        },
      }),
    });
    page = screen.page;
    await page.locator('[data-sidebar-item="recordingLinks"]').click();
    await page.locator('[data-link-item="rep1"] button').click();
  });

  after(async () => {
    await screen?.close();
    await media?.close();
    await objects?.close();
  });

  it('reads the gzip logs, marks the failures and filters them', async () => {
    const viewer = page.locator('[data-logs-viewer]');
    await viewer.getByRole('tab', { name: /Console/ }).waitFor();
    assert.equal(await page.locator('[data-timeline-mark]').count(), 2);
    assert.deepEqual(await viewer.locator('[data-log-row]').evaluateAll((rows) => rows.map((row) => row.dataset.logRow)), ['exception', 'console']);
    await viewer.getByRole('radio', { name: 'Errors' }).click();
    assert.equal(await viewer.locator('[data-log-row]').count(), 1);
    await viewer.getByRole('tab', { name: /Network/ }).click();
    await viewer.locator('[data-log-rows="network"] [data-log-row]').nth(40).waitFor();
    await viewer.getByRole('checkbox', { name: 'Failed only' }).check();
    assert.equal(await viewer.locator('[data-log-row]').count(), 1);
    await viewer.getByText('https://api.shop.test/pay').waitFor();
    await viewer.getByRole('button', { name: 'POST https://api.shop.test/pay' }).click();
    const detail = viewer.locator('[data-request-detail]');
    await detail.getByText('500 Internal Server Error · fetch · application/json · Started at 0:01').waitFor();
    await detail.getByRole('tab', { name: 'Payload' }).click();
    await detail.getByText('{"amount":42}').waitFor();
    await detail.getByRole('tab', { name: 'Timing' }).click();
    await detail.getByText('210 ms').waitFor();
    await shoot(page, 'bug-report');
  });

  it('saves the network log as a HAR file where the user chose in the save panel', async () => {
    const target = join(saveFolder, 'Checkout-500-error-.har');
    await screen.app.control('dialog-answer', { paths: [target] });
    await page.locator('[data-logs-viewer]').getByRole('button', { name: 'HAR' }).click();
    const har = JSON.parse(await waitFor('the HAR file', () => readFile(target, 'utf8').catch(() => undefined)));
    assert.equal(har.log.creator.name, 'Vantorix');
    assert.equal(har.log.entries.length, 41);
    assert.deepEqual(har.log.entries[0].request.postData, { mimeType: 'application/json', text: '{"amount":42}' });
    const dialogs = (await screen.app.hostLines()).filter((line) => line.op === 'dialog');
    assert.equal(dialogs.length, 1);
  });

  it('suggests steps from the clicks and copies the report as a Markdown issue', async () => {
    await page.getByRole('button', { name: 'Suggest from clicks' }).click();
    await page.locator('[data-step="2"]').getByRole('textbox').waitFor();
    const texts = await page.locator('[data-step] input').evaluateAll((inputs) => inputs.map((input) => input.value));
    assert.deepEqual(texts, ['Go to Cart', 'Click Pay now', "Cannot read properties of undefined (reading 'total')"]);
    await page.getByRole('button', { name: 'Send to Linear' }).click();
    await page.getByRole('menuitem', { name: 'Copy as Markdown issue' }).click();
    await page.getByText('Report copied as Markdown').first().waitFor();
    const copied = (await screen.app.hostLines()).filter((line) => line.op === 'clipboard').at(-1);
    assert.match(JSON.stringify(copied), /# Checkout: 500 error!/);
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await page.getByText('Report saved').first().waitFor();
    const [saved] = screen.calls('bugReports:save');
    assert.deepEqual(saved.steps[1], { text: 'Click Pay now', tMs: 900, screenshotAtMs: 900, click: { x: 0.5, y: 0.4166666666666667 } });
    assert.equal(saved.fields.severity, null);
    await shoot(page, 'bug-report-steps');
  });

  it('takes each saved step’s screenshot from the recording, rings the click and attaches it', async () => {
    await waitFor('three screenshots attached', () => (screen.calls('bugReports:attachScreenshot').length === 3 ? true : undefined), 30_000);
    const attached = screen.calls('bugReports:attachScreenshot');
    assert.deepEqual(
      attached.map(({ stepIndex, width, height, atMs }) => ({ stepIndex, width, height, atMs })),
      [400, 900, 1300].map((atMs, stepIndex) => ({ stepIndex, width: 1280, height: 720, atMs })),
    );
    const shot = objects.files.get(`/${attached[1].storageId}.jpg`);
    assert.equal(shot.type, 'image/jpeg');
    // The click of "Pay now" at (640, 300): the ring's line passes 18 px to its left, over the yellow
    // bar of the recording, in the ring's blue; a little further left the bar is yellow as recorded.
    const blue = ([r, g, b]) => b > 180 && r < 110 && g < 150;
    const ring = await pixel(shot.bytes, 621, 300);
    const bar = await pixel(shot.bytes, 600, 300);
    assert.ok(blue(ring) && !blue(bar), `ring ${ring}, bar ${bar}`);
    await page.locator('[data-step="1"] [data-step-shot]').waitFor();
    await page.locator('[data-shots-waiting]').waitFor({ state: 'detached' });
    await shoot(page, 'bug-report-step-shots');
  });

  it('posts a comment that mentions a member at the playhead, and shows it with its mention', async () => {
    const box = page.getByRole('textbox', { name: 'Comment' });
    await box.fill('Looks like @ka');
    await page.getByRole('listbox', { name: 'Members' }).getByText('Kat Bell').click();
    await box.press('End');
    await box.pressSequentially('broke the total');
    await page.locator('[data-comments]').getByRole('checkbox', { name: /^At / }).check();
    await box.press('Control+Enter');
    await page.locator('[data-comment="c1"] [data-mention]').getByText('@Kat Bell').waitFor();
    await page.getByRole('tab', { name: 'Comments 1' }).waitFor();
    assert.deepEqual(screen.calls('bugReports:addComment'), [{ reportId: 'rep1', body: 'Looks like @Kat Bell broke the total', mentions: ['u1'], tMs: 0 }]);
    assert.equal(await box.inputValue(), '');
    await shoot(page, 'bug-report-comments');
  });

  it('copies the report link, opens it to anyone with the link, sets what a share link shows and copies the agent prompt', async () => {
    const clipboard = async () => (await screen.app.hostLines()).filter((line) => line.op === 'clipboard').at(-1);
    await page.getByRole('button', { name: 'Copy link' }).click();
    await page.getByText('Link copied. People in this library can open it.').first().waitFor();
    assert.match(JSON.stringify(await clipboard()), /\/b\/pub1/);
    await page.getByRole('button', { name: 'Who can open this report' }).click();
    await page.getByRole('radio', { name: /Anyone with the link/ }).click();
    await waitFor('the visibility sent', () => screen.calls('bugReports:setVisibility').length === 1 || undefined);
    assert.deepEqual(screen.calls('bugReports:setVisibility'), [{ reportId: 'rep1', visibility: 'link', shareDevtools: false }]);
    await page.getByText('· Anyone with the link').waitFor();
    await shoot(page, 'bug-report-visibility');
    await page.keyboard.press('Escape');

    await page.getByRole('button', { name: 'Share links' }).click();
    const dialog = page.getByRole('dialog', { name: 'Share this bug report' });
    await dialog.getByText('/v/tok1 · password').waitFor();
    await dialog.getByRole('radio', { name: 'Report + full logs' }).click();
    await page.getByText('Saved').first().waitFor();
    assert.deepEqual(screen.calls('devtools:setShareMode'), [{ shareLinkId: 'sh1', mode: 'full' }]);
    await dialog.getByRole('radio', { name: 'Report + full logs', checked: true }).waitFor();
    await shoot(page, 'bug-report-share-links');
    await page.keyboard.press('Escape');

    await page.getByRole('button', { name: 'MCP' }).click();
    await page.getByRole('button', { name: 'Copy prompt' }).click();
    await page.getByText('Prompt copied').first().waitFor();
    assert.match(JSON.stringify(await clipboard()), /read bug report rep1: call bug_get_recording_context/);
    await shoot(page, 'bug-report-agent-prompt');
    await page.keyboard.press('Escape');
  });

  it('asks before an AI draft replaces unsaved changes, then shows the draft', async () => {
    const summary = page.getByRole('textbox', { name: 'Summary *' });
    await summary.fill('My own words');
    await page.getByRole('button', { name: 'Draft with AI' }).click();
    const ask = page.getByRole('dialog');
    await ask.getByText('Draft with AI replaces your unsaved changes. Continue?').waitFor();
    await shoot(page, 'bug-report-ai-draft-confirm');
    await ask.getByRole('button', { name: 'Draft with AI' }).click();
    await page.getByText('Draft ready. Check it before marking it ready.').first().waitFor();
    assert.deepEqual(screen.calls('bugReportActions:draftWithAi'), [{ reportId: 'rep1', overwrite: false }]);
    screen.refresh();
    await waitFor('the drafted summary', async () => ((await summary.inputValue()) === 'The payment request fails with a 500.' ? true : undefined));
  });

  it('marks the selected step and the log rows near it, and copies the custom metadata', async () => {
    await page.locator('[data-step="1"]').getByRole('button', { name: '0:00' }).click();
    await page.locator('[data-step="1"][data-current="true"]').waitFor();
    const viewer = page.locator('[data-logs-viewer]');
    await viewer.getByRole('tab', { name: /Console/ }).click();
    await viewer.locator('[data-log-row][data-near-step="true"]').first().waitFor();
    await viewer.getByRole('tab', { name: 'Info' }).click();
    await viewer.locator('[data-custom-metadata]').getByRole('button', { name: 'Copy all' }).click();
    await page.getByText('Metadata copied').first().waitFor();
    const copied = (await screen.app.hostLines()).filter((line) => line.op === 'clipboard').at(-1);
    assert.match(JSON.stringify(copied), /plan: pro\\nflags: \{\\"beta\\":true\}/);
    await shoot(page, 'bug-report-info');
  });

  it('plays at another speed, switches the format after asking and deletes the report back to the list', async () => {
    await page.locator('[data-activity]').getByText('Kat Johnson created this report via Checkout bug · 2 days ago').waitFor();
    await page.locator('[data-activity]').getByText('Vantorix drafted with built-in AI · 2 min ago').waitFor();
    await page.getByRole('tab', { name: 'Transcript' }).click();
    await page.locator('[data-transcript]').getByText('I press pay and nothing happens').waitFor();
    await shoot(page, 'bug-report-transcript');
    await page.getByRole('radio', { name: '2×' }).click();
    await page.getByText('3 s → 2 s').waitFor();
    assert.equal(await page.locator('video').evaluate((video) => video.playbackRate), 2);
    await page.getByRole('combobox', { name: 'Format' }).click();
    await page.getByRole('option', { name: 'Short report' }).click();
    await page.getByText('Switch formats? Sections with the same id keep their text; others are dropped.').waitFor();
    await page.getByRole('dialog').getByRole('button', { name: 'Switch formats' }).click();
    await waitFor('the format switched', () => (screen.calls('bugReports:changeFormat').length === 1 ? true : undefined));
    assert.deepEqual(screen.calls('bugReports:changeFormat'), [{ reportId: 'rep1', formatId: 'f_short' }]);
    await page.getByRole('button', { name: 'Delete report' }).click();
    await page.getByText('Delete this bug report? The recording stays in your library.').waitFor();
    await page.getByRole('dialog').getByRole('button', { name: 'Delete report' }).click();
    await page.locator('[data-link-item="rep1"]').waitFor();
    assert.deepEqual(screen.calls('bugReports:remove'), [{ reportId: 'rep1' }]);
  });
});
