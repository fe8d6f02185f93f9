import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openMainPage } from './support/main_page.js';
import { shoot } from './support/screenshots.js';

const WINDOW_CLIENT = '/assets/window_client.js';
const PAGE_RECOGNITION = '/assets/page_recognition.js';

// Draws the lines on a white canvas in the page (a sans-serif face at 28 px) and hands the canvas
// to `use` inside the page.
function canvasScript(lines) {
  return `
    const canvas = document.createElement('canvas');
    canvas.width = 720;
    canvas.height = 60 + ${lines.length} * 48;
    const context = canvas.getContext('2d');
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#101828';
    context.font = '28px "DejaVu Sans", sans-serif';
    ${JSON.stringify(lines)}.forEach((line, i) => context.fillText(line, 24, 60 + i * 48));
    document.body.replaceChildren(canvas);
  `;
}

describe('text recognition from a page', () => {
  let opened;
  let page;
  const offOrigin = [];

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
    // Nothing the recogniser needs may come from anywhere but the page's own server. The window's
    // frame asks the web application for its switches, which is the frame's own business.
    const origin = new URL(opened.app.mainUrl).origin;
    await page.context().route('**/*', (route) => {
      const url = route.request().url();
      if (url.startsWith(origin) || url.startsWith('blob:') || url.startsWith('data:')) return route.continue();
      if (new URL(url).pathname === '/api/features') return route.abort();
      offOrigin.push(url);
      return route.abort();
    });
  });

  after(async () => {
    await opened?.close();
  });

  it('reads lines with word offsets in the page, loading everything from its own origin', async () => {
    const lines = await page.evaluate(
      async ([module, draw]) => {
        new Function(draw)();
        const { createPageRecognizer } = await import(module);
        const recognize = createPageRecognizer({ origin: location.origin });
        return recognize(document.querySelector('canvas'));
      },
      [PAGE_RECOGNITION, canvasScript(['Export settings saved', 'Share link copied'])],
    );
    await shoot(page, 'text-recognition-page');
    assert.deepEqual(
      lines.map((line) => line.text),
      ['Export settings saved', 'Share link copied'],
    );
    const [first] = lines;
    assert.deepEqual(
      first.words.map((word) => first.text.slice(word.start, word.end)),
      ['Export', 'settings', 'saved'],
    );
    assert.ok(first.rect.x >= 20 && first.rect.x < 40, `line starts near the drawn x: ${first.rect.x}`);
    assert.ok(first.words[1].rect.x > first.words[0].rect.x + first.words[0].rect.width);
    assert.deepEqual(offOrigin, []);
  });

  it('reads the same picture in the core through recognize_text_bytes', async () => {
    const reply = await page.evaluate(
      async ([client, draw]) => {
        new Function(draw)();
        const { browserNetwork, create_window_client } = await import(client);
        const { desktop_api } = create_window_client(location.href, browserNetwork());
        const blob = await new Promise((done) => document.querySelector('canvas').toBlob(done, 'image/png'));
        const result = await desktop_api.recognizeTextBytes(blob);
        const refusal = await desktop_api.recognizeTextBytes(new Uint8Array([1, 2, 3])).catch((error) => String(error.message ?? error));
        return { result, refusal };
      },
      [WINDOW_CLIENT, canvasScript(['Invoice 4821 paid'])],
    );
    assert.equal(reply.result.text, 'Invoice 4821 paid');
    assert.deepEqual([reply.result.width, reply.result.height], [720, 108]);
    assert.equal(reply.result.lines.length, 1);
    assert.equal(Object.keys(reply.result.lines[0]).join(), 'text,confidence,box');
    assert.ok(reply.result.lines[0].confidence > 0.5 && reply.result.lines[0].confidence <= 1);
    assert.match(reply.refusal, /^Text recognition failed: /);
  });
});
