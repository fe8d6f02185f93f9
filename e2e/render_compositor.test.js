import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openMainPage } from './support/main_page.js';
import { assertColour, pixelsAfter } from './support/pixels.js';

const COMPOSITOR = '/assets/render_compositor.js';
const RED = [255, 0, 0, 255];
const GREEN = [0, 255, 0, 255];
const BLUE = [0, 0, 255, 255];
const BLACK = [0, 0, 0, 255];
const WHITE = [255, 255, 255, 255];

describe('render compositor in Chromium', () => {
  let opened;
  let page;
  const pixels = (size, draw, points) => pixelsAfter(page, COMPOSITOR, size, draw, points);

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
  });

  after(async () => {
    await opened?.close();
  });

  it('draws the screen placed, cropped and framed, and black where it is not', async () => {
    const [left, right, croppedAway, background, inset] = await pixels(
      { width: 320, height: 180 },
      (compositor, context, _canvas, kit) => {
        const screen = { image: kit.columns(160, 90, ['#ff0000', '#0000ff']), width: 160, height: 90 };
        const input = compositor.prepare_render_input({
          editState: { version: 2, crop: { top: 0, right: 0, bottom: 0, left: 0.25 }, screen: { x: 0.5, y: 0.5, scale: 0.5, cornerRadius: 0 } },
          durationMs: 10_000,
          separateLayers: false,
        });
        compositor.draw_frame(context, input, { width: 320, height: 180, sourceTimeMs: 0 }, { primary: screen });
      },
      // The screen is 160 × 90 at (80, 45); its left quarter (80 to 120) is cropped away.
      [[130, 90], [230, 90], [100, 90], [40, 20], [100, 40]],
    );
    assertColour(left, RED, 0, 'left half of the screen');
    assertColour(right, BLUE, 0, 'right half of the screen');
    assertColour(croppedAway, BLACK, 0, 'cropped part');
    assertColour(background, BLACK, 0, 'outside the screen');
    assertColour(inset, BLACK, 0, 'cropped part, top');

    const [stage, padding] = await pixels(
      { width: 320, height: 180 },
      (compositor, context, _canvas, kit) => {
        const input = compositor.prepare_render_input({
          editState: { version: 2, frameStyle: { background: { kind: 'color', color: '#00ff00' }, padding: 0.2, radius: 0, shadow: 0 } },
          durationMs: 10_000,
          separateLayers: false,
        });
        compositor.draw_frame(context, input, { width: 320, height: 180, sourceTimeMs: 0 }, { primary: { image: kit.solid(16, 9, '#ff0000'), width: 16, height: 9 } });
      },
      [[160, 90], [10, 10]],
    );
    assertColour(stage, RED, 0, 'screen in the stage');
    assertColour(padding, GREEN, 0, 'frame background in the padding');
  });

  it('draws the camera bubble over the screen: shape, mirror and border', async () => {
    const [centreLeft, centreRight, outsideCircle, border] = await pixels(
      { width: 400, height: 400 },
      (compositor, context, _canvas, kit) => {
        const camera = { x: 0.5, y: 0.5, size: 0.5, shape: 'circle', strokeWidth: 21.6, strokeColor: '#ffffff', mirror: true, visible: true };
        const input = compositor.prepare_render_input({ editState: { version: 2, camera }, durationMs: 10_000, separateLayers: true });
        compositor.draw_frame(
          context,
          input,
          { width: 400, height: 400, sourceTimeMs: 0 },
          {
            screen: { image: kit.solid(400, 400, '#ff0000'), width: 400, height: 400 },
            // A 4:3 picture: its centred square is blue on the left half, green on the right.
            camera: { image: kit.columns(400, 300, ['#000000', '#0000ff', '#0000ff', '#00ff00', '#00ff00', '#000000']), width: 400, height: 300 },
          },
        );
      },
      // The bubble is 200 wide at (100, 100); its border 8 px wide; its corner outside the circle.
      [[160, 200], [240, 200], [110, 110], [101, 200]],
    );
    assertColour(centreLeft, GREEN, 0, 'mirrored: the right of the picture on the left');
    assertColour(centreRight, BLUE, 0, 'mirrored: the left of the picture on the right');
    assertColour(outsideCircle, RED, 0, 'the screen outside the circle');
    assertColour(border, WHITE, 0, 'the border');
  });

  it('zooms into the screen and reframes a vertical output onto the cursor', async () => {
    const [zoomLeft, zoomRight] = await pixels(
      { width: 320, height: 180 },
      (compositor, context, _canvas, kit) => {
        const input = compositor.prepare_render_input({
          editState: { version: 2 },
          durationMs: 10_000,
          separateLayers: false,
          zoomEffects: [{ id: 'z', startMs: 0, endMs: 2000, x: 0, y: 0.5, scale: 2 }],
        });
        const screen = { image: kit.columns(320, 180, ['#ff0000', '#00ff00', '#0000ff', '#ffffff']), width: 320, height: 180 };
        compositor.draw_frame(context, input, { width: 320, height: 180, sourceTimeMs: 1000 }, { primary: screen });
      },
      [[70, 90], [250, 90]],
    );
    // Zoomed 2× on the left edge: the first quarter fills the left half, the second the right.
    assertColour(zoomLeft, RED, 0, 'zoomed, left');
    assertColour(zoomRight, GREEN, 0, 'zoomed, right');

    const [top, bottom, geometry] = await page.evaluate(async (address) => {
      const compositor = await import(address);
      const canvas = document.createElement('canvas');
      canvas.width = 90;
      canvas.height = 160;
      const context = canvas.getContext('2d', { willReadFrequently: true });
      const picture = document.createElement('canvas');
      picture.width = 320;
      picture.height = 180;
      const paint = picture.getContext('2d');
      ['#ff0000', '#00ff00', '#0000ff', '#ffffff'].forEach((colour, index) => {
        paint.fillStyle = colour;
        paint.fillRect(index * 80, 0, 80, 180);
      });
      const input = compositor.prepare_render_input({
        editState: { version: 2, outputAspect: '9:16' },
        durationMs: 10_000,
        separateLayers: false,
        cursorTrack: [[0, 0.95, 0.5], [4000, 0.95, 0.5]],
      });
      const used = compositor.draw_frame(context, input, { width: 90, height: 160, sourceTimeMs: 3000 }, { primary: { image: picture, width: 320, height: 180 } });
      const at = (x, y) => Array.from(context.getImageData(x, y, 1, 1).data);
      return [at(45, 5), at(45, 155), { scale: used.zoom.scale, fill: used.fill }];
    }, COMPOSITOR);
    // The cursor near the right edge: the view covers the white quarter, top to bottom.
    assertColour(top, WHITE, 0, 'reframed, top');
    assertColour(bottom, WHITE, 0, 'reframed, bottom');
    assert.equal(geometry.fill, true);
    assert.ok(Math.abs(geometry.scale - 160 / 50.625) < 1e-6, `covers the height: ${geometry.scale}`);
  });

  it('plays each transition type on both sides of a cut, with per-cut overrides and none at the trim', async () => {
    // The screen: red on the left half, blue on the right; the cut removes 4000–5000 ms.
    const frameAt = (transitions, cuts, time) =>
      pixels(
        { width: 200, height: 100 },
        new Function(
          'compositor',
          'context',
          '_canvas',
          'kit',
          `const input = compositor.prepare_render_input({ editState: { version: 2, cuts: ${JSON.stringify(cuts)}, transitions: ${JSON.stringify(transitions)} }, durationMs: 10000, separateLayers: false });
           compositor.draw_frame(context, input, { width: 200, height: 100, sourceTimeMs: ${time} }, { primary: { image: kit.columns(200, 100, ['#ff0000', '#0000ff']), width: 200, height: 100 } });`,
        ),
        [[5, 50], [100, 50], [120, 50], [195, 50]],
      );
    const cut = [{ id: 'c1', startMs: 4000, endMs: 5000 }];
    const fade = await frameAt({ type: 'fade', durationMs: 400 }, cut, 4000);
    fade.forEach((pixel) => assertColour(pixel, BLACK, 0, 'fade at the cut'));
    const halfway = await frameAt({ type: 'fade', durationMs: 400 }, cut, 5100);
    assertColour(halfway[0], [128, 0, 0, 255], 2, 'fade half-way in, after the cut');

    const zoom = await frameAt({ type: 'zoom', durationMs: 400 }, cut, 4000);
    // Scaled 1.35× about the centre: the edge pixels come from further in, and nothing is black.
    assertColour(zoom[0], RED, 0, 'zoom out side, left');
    assertColour(zoom[3], BLUE, 0, 'zoom out side, right');

    const whipOut = await frameAt({ type: 'whip', durationMs: 400 }, cut, 4000);
    // Moved left by 0.28 of the width, smeared to the right: blue in the middle, dark at the right edge…
    assertColour(whipOut[1], BLUE, 40, 'whip out: the picture moved left');
    assert.ok(whipOut[3][2] < 200 && whipOut[3][0] < 60, `whip out: the right edge is dark or smeared, got ${whipOut[3]}`);
    const whipIn = await frameAt({ type: 'whip', durationMs: 400 }, cut, 5000);
    // …and on the incoming side moved right: red past the centre, dark at the left edge.
    assertColour(whipIn[2], RED, 40, 'whip in: the picture moved right');
    assert.ok(whipIn[0][0] < 100, `whip in: the left edge is dark or smeared, got ${whipIn[0]}`);

    const overridden = await frameAt({ type: 'fade', durationMs: 400, cuts: [{ cutId: 'c1', type: 'none' }] }, cut, 4000);
    assertColour(overridden[0], RED, 0, 'a cut whose override is none');
    const atTrim = await frameAt({ type: 'fade', durationMs: 400 }, [{ id: 'c0', startMs: 0, endMs: 1000 }], 1000);
    assertColour(atTrim[0], RED, 0, 'a cut at the start of the trim plays no transition');
  });

  it('draws overlays in order, never zoomed, and leaves out missing sources without throwing', async () => {
    const [objectOverText, text, ripple, badge, missingImage] = await pixels(
      { width: 1280, height: 720 },
      (compositor, context) => {
        const input = compositor.prepare_render_input({
          editState: {
            version: 2,
            textOverlays: [{ id: 't', startMs: 0, endMs: 5000, text: 'Hello there', x: 0.5, y: 0.5, fontSize: 60, color: '#ffffff', background: '#00ff00' }],
            objects: [
              { id: 'r', kind: 'rectangle', startMs: 0, endMs: 5000, x: 0.5, y: 0.5, width: 0.05, height: 0.05, fill: '#0000ff', stroke: 'transparent', strokeWidth: 0 },
              { id: 'i', kind: 'image', assetId: 'not-loaded', startMs: 0, endMs: 5000, x: 0.1, y: 0.1, width: 0.1, height: 0.1 },
            ],
            interactions: {
              clicksEnabled: true,
              keysEnabled: true,
              clicks: [{ id: 'c', startMs: 900, endMs: 1500, x: 0.8, y: 0.3, color: '#ff0000', size: 90 }],
              keys: [{ id: 'k', startMs: 0, endMs: 5000, label: '⌘K', x: 0.5, y: 0.88 }],
            },
          },
          durationMs: 10_000,
          separateLayers: false,
          zoomEffects: [{ id: 'z', startMs: 0, endMs: 5000, x: 0.9, y: 0.9, scale: 3 }],
        });
        // No screen, camera or graphics at all: the layers that need them draw nothing.
        compositor.draw_frame(context, input, { width: 1280, height: 720, sourceTimeMs: 1000 }, {});
      },
      [[640, 360], [640, 316], [1024, 216], [615, 614], [128, 72]],
    );
    assertColour(objectOverText, BLUE, 0, 'the object above the text');
    assertColour(text, GREEN, 0, 'the text background beside it');
    assert.ok(ripple[0] > 80 && ripple[1] === 0 && ripple[2] === 0, `the click dot, not moved by the zoom: ${ripple}`);
    assertColour(badge, [14, 21, 41, 255], 3, 'the dark key badge');
    assertColour(missingImage, BLACK, 0, 'an image that is not loaded');
  });

  it('paces a canvas stream frame by frame where the canvas allows it', async () => {
    const result = await page.evaluate(async (address) => {
      const compositor = await import(address);
      const canvas = document.createElement('canvas');
      canvas.width = 64;
      canvas.height = 64;
      const paced = compositor.pace_canvas_stream(canvas, 30);
      const taken = [paced.frame(), paced.frame(), paced.frame(true)];
      const tracks = paced.stream.getVideoTracks().length;
      paced.stream.getTracks().forEach((track) => track.stop());
      return { manual: paced.manual, taken, tracks };
    }, COMPOSITOR);
    // The first frame is due at once; the next, offered at the same moment, is not; a forced one is.
    assert.deepEqual(result, { manual: true, taken: [true, false, true], tracks: 1 });
  });

  it('keeps windows end-exclusive and texts to their line limits, and lays a camera of unknown size out as 640 × 480', async () => {
    const result = await page.evaluate(async (address) => {
      const compositor = await import(address);
      const canvas = document.createElement('canvas');
      canvas.width = 1280;
      canvas.height = 720;
      const context = canvas.getContext('2d', { willReadFrequently: true });
      const frame = (editState, time, sources = {}) => {
        const input = compositor.prepare_render_input({ editState: { version: 2, ...editState }, durationMs: 10_000, separateLayers: true });
        compositor.draw_frame(context, input, { width: 1280, height: 720, sourceTimeMs: time }, sources);
        return context.getImageData(0, 0, 1280, 720).data;
      };
      const at = (data, x, y) => Array.from(data.slice((y * 1280 + x) * 4, (y * 1280 + x) * 4 + 4));
      const rows = (data, test) => {
        let count = 0;
        for (let y = 0; y < 720; y += 1) {
          let hit = false;
          for (let x = 0; x < 1280 && !hit; x += 1) hit = test(data.subarray((y * 1280 + x) * 4, (y * 1280 + x) * 4 + 4));
          if (hit) count += 1;
        }
        return count;
      };
      const white = (pixel) => pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
      const rect = { id: 'r', kind: 'callout', startMs: 0, endMs: 1000, x: 0.5, y: 0.5, width: 0.5, height: 0.8, fill: '#0000ff', stroke: 'transparent', strokeWidth: 0, textColor: '#ffffff', fontSize: 32, text: Array.from({ length: 9 }, () => 'MMMMMMMM').join('\n') };
      const inside = frame({ objects: [rect] }, 999);
      const atEnd = frame({ objects: [rect] }, 1000);
      // Seven lines of 37.12 px centred on 360 end at about 490; an eighth would reach 509.
      let textBelow = 0;
      let textInside = 0;
      for (let y = 495; y < 530; y += 1) for (let x = 500; x < 780; x += 1) if (white(at(inside, x, y))) textBelow += 1;
      for (let y = 455; y < 485; y += 1) for (let x = 500; x < 780; x += 1) if (white(at(inside, x, y))) textInside += 1;
      const text = { id: 't', startMs: 0, endMs: 5000, text: Array.from({ length: 12 }, (_, i) => `line ${i}`).join('\n'), x: 0.5, y: 0.5, fontSize: 40, color: '#ffffff', background: '#00ff00' };
      const textFrame = frame({ textOverlays: [text] }, 100);
      const boxRows = rows(textFrame, (pixel) => pixel[1] === 255 && pixel[0] === 0 && pixel[2] === 0);
      // A camera picture whose size is not known yet: its centred square of 640 × 480 (x 80 to 560).
      const picture = document.createElement('canvas');
      picture.width = 640;
      picture.height = 480;
      const paint = picture.getContext('2d');
      paint.fillStyle = '#ff0000';
      paint.fillRect(0, 0, 640, 480);
      paint.fillStyle = '#0000ff';
      paint.fillRect(80, 0, 480, 480);
      const camera = { x: 0.5, y: 0.5, size: 0.5, shape: 'square', strokeWidth: 0, strokeColor: '#ffffff', mirror: false, visible: true };
      const cameraFrame = frame({ camera }, 0, { screen: { image: picture, width: 0, height: 0 }, camera: { image: picture, width: 0, height: 0 } });
      return {
        inside: at(inside, 640, 200),
        atEnd: at(atEnd, 640, 200),
        textBelow,
        textInside,
        boxRows,
        cameraLeft: at(cameraFrame, 640 - 170, 360),
        cameraRight: at(cameraFrame, 640 + 170, 360),
      };
    }, COMPOSITOR);
    assertColour(result.inside, BLUE, 0, 'an object just before its end');
    assertColour(result.atEnd, BLACK, 0, 'an object exactly at its end');
    assert.ok(result.textInside > 100, `the seventh line shows: ${result.textInside}`);
    assert.equal(result.textBelow, 0, 'no eighth line');
    // Eight lines of 1.18 × 40 px and 0.22 × 40 px padding above and below: 395.2 px.
    assert.ok(Math.abs(result.boxRows - 395.2) <= 2, `a text overlay of twelve lines shows eight: ${result.boxRows} rows`);
    assertColour(result.cameraLeft, BLUE, 0, 'camera, left of its square');
    assertColour(result.cameraRight, BLUE, 0, 'camera, right of its square');
  });
});
