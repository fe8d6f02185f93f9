// The screenshot renderer's file export against Chromium's own PNG encoding, in the same page, in
// the same run, on the same picture: a 2880 × 1800 picture of photo-like noise and text, rendered
// with 50 markups, two redactions and a gradient frame by render_screenshot_file, against the
// plain picture encoded as PNG by the canvas itself. Fails when the render takes more than 3 times
// the plain encoding (medians of the runs).
// Usage: node bench/screenshot_render_bench.mjs [runs, default 7]
import { openMainPage } from '../e2e/support/main_page.js';
import { RENDERER } from '../e2e/support/screenshot_editor_page.js';

const runs = Number(process.argv[2] ?? 7);
const ALLOWED_RATIO = 3;

let opened;
try {
  opened = await openMainPage();
  const { page } = opened;
  const result = await page.evaluate(
    async ({ renderer, runs }) => {
      const module = await import(renderer);
      const width = 2880;
      const height = 1800;
      const picture = new OffscreenCanvas(width, height);
      const context = picture.getContext('2d');
      // Photo-like: smooth gradients with noise, then lines of text.
      const image = context.createImageData(width, height);
      let seed = 7;
      const random = () => ((seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff);
      for (let y = 0; y < height; y += 1) {
        for (let x = 0; x < width; x += 1) {
          const at = (y * width + x) * 4;
          image.data[at] = (x / width) * 200 + random() * 40;
          image.data[at + 1] = (y / height) * 180 + random() * 40;
          image.data[at + 2] = 120 + random() * 60;
          image.data[at + 3] = 255;
        }
      }
      context.putImageData(image, 0, 0);
      context.fillStyle = '#111111';
      context.font = '28px sans-serif';
      for (let line = 0; line < 40; line += 1) context.fillText(`Line ${line} of a document shown in the screenshot, with words to read`, 80, 80 + line * 42);

      const annotations = [];
      const kinds = ['arrow', 'rect', 'ellipse', 'text', 'step', 'pen', 'highlight', 'line', 'strike'];
      for (let index = 0; index < 50; index += 1) {
        const kind = kinds[index % kinds.length];
        const x = 100 + (index % 10) * 260;
        const y = 100 + Math.floor(index / 10) * 320;
        const id = `m${index}`;
        const color = '#ff2d55';
        if (kind === 'arrow' || kind === 'line' || kind === 'strike') annotations.push({ id, kind, from: { x, y }, to: { x: x + 200, y: y + 120 }, color, stroke: 10 });
        else if (kind === 'rect' || kind === 'ellipse') annotations.push({ id, kind, rect: { x, y, width: 200, height: 140 }, color, stroke: 10, fill: false });
        else if (kind === 'text') annotations.push({ id, kind, at: { x, y }, text: 'Look here', color, size: 48, pill: index % 2 === 0 });
        else if (kind === 'step') annotations.push({ id, kind, at: { x, y }, color, size: 72 });
        else annotations.push({ id, kind, points: Array.from({ length: 40 }, (_, step) => ({ x: x + step * 5, y: y + Math.sin(step / 4) * 30 })), color: kind === 'highlight' ? '#ffe14d' : color, stroke: kind === 'highlight' ? 44 : 10 });
      }
      annotations.push({ id: 'r1', kind: 'redact', rect: { x: 400, y: 300, width: 600, height: 200 }, mode: 'pixelate', strength: 20 });
      annotations.push({ id: 'r2', kind: 'redact', rect: { x: 1600, y: 900, width: 600, height: 200 }, mode: 'blur', strength: 40 });
      const document = {
        ...module.new_screenshot_document(width, height),
        annotations,
        background: { backdrop: { kind: 'gradient', colors: ['#7c3aed', '#2563eb', '#06b6d4'], angle: 135 }, padding: 0.12, inset: 0, autoBalance: false, shadow: 0.6, radius: 18, aspect: 'auto' },
      };
      const analysis = module.analyze_screenshot(picture);
      const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
      const time = async (work) => {
        const start = performance.now();
        await work();
        return performance.now() - start;
      };
      // Warm both paths once.
      await module.render_screenshot_file(picture, document, { analysis });
      await picture.convertToBlob({ type: 'image/png' });
      const rendered = [];
      const plain = [];
      for (let run = 0; run < runs; run += 1) {
        rendered.push(await time(() => module.render_screenshot_file(picture, document, { analysis })));
        plain.push(await time(() => picture.convertToBlob({ type: 'image/png' })));
      }
      return { rendered: median(rendered), plain: median(plain), renderedRuns: rendered, plainRuns: plain };
    },
    { renderer: RENDERER, runs },
  );
  const ratio = result.rendered / result.plain;
  console.log(`render_screenshot_file, 2880 × 1800 with 50 markups, 2 redactions and a gradient frame: median ${result.rendered.toFixed(0)} ms`);
  console.log(`Chromium's PNG encoding of the plain picture: median ${result.plain.toFixed(0)} ms`);
  console.log(`ratio ${ratio.toFixed(2)} (allowed ${ALLOWED_RATIO})`);
  if (ratio > ALLOWED_RATIO) process.exitCode = 1;
} finally {
  await opened?.close();
}
