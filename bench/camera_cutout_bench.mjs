// The camera cut-out against the segmentation package's own solution runtime, in the same page,
// in the same run, on the same frames: 1280 × 720 frames of a person drawn at moving places, each
// cut out (segmenting, mask, compositing over a backdrop) by the cut-out renderer of
// /assets/camera_layout.js, and by the solution runtime of @mediapipe/selfie_segmentation (its
// landscape model) with its mask composited the same way. The solution's files are served to the
// page from the interface's node_modules by the test browser itself, so nothing leaves this machine.
// Fails when the cut-out takes more than 1.5 times the solution's time per frame (medians).
// Usage: node bench/camera_cutout_bench.mjs [frames, default 40]
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { openMainPage } from '../e2e/support/main_page.js';
import { paintPerson } from '../e2e/support/person_picture.js';

const frames = Number(process.argv[2] ?? 40);
const ALLOWED_RATIO = 1.5;
const SOLUTION = join(import.meta.dirname, '..', 'ui', 'node_modules', '@mediapipe', 'selfie_segmentation');
const SOLUTION_PREFIX = '/bench-solution/';

let opened;
try {
  opened = await openMainPage();
  const { page } = opened;
  await page.route(`**${SOLUTION_PREFIX}**`, async (route) => {
    const name = new URL(route.request().url()).pathname.slice(SOLUTION_PREFIX.length);
    if (!/^[\w.]+$/.test(name)) return route.fulfill({ status: 404 });
    const type = name.endsWith('.js') ? 'text/javascript' : name.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream';
    return route.fulfill({ status: 200, contentType: type, body: await readFile(join(SOLUTION, name)).catch(() => Buffer.alloc(0)) });
  });
  const result = await page.evaluate(
    async ({ frames, paint, prefix }) => {
      const camera = await import('/assets/camera_layout.js');
      const renderer = await camera.get_cutout_renderer();
      if (renderer === null) throw new Error('no cut-out renderer');
      await new Promise((done, fail) => {
        const script = document.createElement('script');
        script.src = `${prefix}selfie_segmentation.js`;
        script.onload = done;
        script.onerror = () => fail(new Error('the solution did not load'));
        document.head.append(script);
      });
      const solution = new window.SelfieSegmentation({ locateFile: (file) => `${prefix}${file}` });
      solution.setOptions({ modelSelection: 1, selfieMode: false });
      let mask = null;
      solution.onResults((results) => (mask = results.segmentationMask));
      await solution.initialize();

      const width = 1280;
      const height = 720;
      const draw = new Function('context', `(${paint})(context)`);
      const pictures = Array.from({ length: frames }, (_, index) => {
        const picture = document.createElement('canvas');
        picture.width = width;
        picture.height = height;
        const context = picture.getContext('2d');
        context.fillStyle = '#a3b09f';
        context.fillRect(0, 0, width, height);
        context.translate(320 + Math.sin(index / 5) * 200, 0);
        context.scale(1.5, 1.5);
        draw(context);
        return picture;
      });
      const out = document.createElement('canvas');
      out.width = width;
      out.height = height;
      const context = out.getContext('2d');
      const scratch = document.createElement('canvas');
      scratch.width = width;
      scratch.height = height;
      const scratchContext = scratch.getContext('2d');
      const whole = { x: 0, y: 0, width, height };
      const backdrop = () => {
        context.fillStyle = '#202020';
        context.fillRect(0, 0, width, height);
      };
      const ours = async (picture) => {
        backdrop();
        if (!camera.draw_cutout(renderer, context, picture, whole, whole, { alpha: 1, mirror: false })) throw new Error('no mask');
        context.getImageData(0, 0, 1, 1);
      };
      const theirs = async (picture) => {
        backdrop();
        await solution.send({ image: picture });
        scratchContext.globalCompositeOperation = 'copy';
        scratchContext.drawImage(picture, 0, 0);
        scratchContext.globalCompositeOperation = 'destination-in';
        scratchContext.drawImage(mask, 0, 0, width, height);
        context.drawImage(scratch, 0, 0);
        context.getImageData(0, 0, 1, 1);
      };
      const time = async (work) => {
        const start = performance.now();
        await work();
        return performance.now() - start;
      };
      // Warm both paths once.
      await ours(pictures[0]);
      await theirs(pictures[0]);
      const mine = [];
      const solutions = [];
      for (const picture of pictures) {
        mine.push(await time(() => ours(picture)));
        solutions.push(await time(() => theirs(picture)));
      }
      const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
      return { ours: median(mine), theirs: median(solutions) };
    },
    { frames, paint: paintPerson.toString(), prefix: SOLUTION_PREFIX },
  );
  const ratio = result.ours / result.theirs;
  console.log(`cut-out renderer, 1280 × 720 frames: median ${result.ours.toFixed(1)} ms a frame`);
  console.log(`the package's solution runtime, same frames: median ${result.theirs.toFixed(1)} ms a frame`);
  console.log(`ratio ${ratio.toFixed(2)} (allowed ${ALLOWED_RATIO})`);
  if (ratio > ALLOWED_RATIO) process.exitCode = 1;
} finally {
  await opened?.close();
}
