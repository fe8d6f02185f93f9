import assert from 'node:assert/strict';

/**
 * Runs `draw(module, context, canvas, kit)` in the page on a fresh canvas of `size`, with the
 * interface module at `address` imported, and answers the RGBA pixels at `points`. `kit` makes
 * pictures of known colours: `solid(w, h, colour)` and `columns(w, h, [colours…])` (equal
 * vertical bands, left to right).
 */
export async function pixelsAfter(page, address, size, draw, points) {
  return page.evaluate(
    async ({ address, size, draw, points }) => {
      const module = await import(address);
      const picture = (width, height, paint) => {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        paint(canvas.getContext('2d'));
        return canvas;
      };
      const kit = {
        solid: (width, height, colour) =>
          picture(width, height, (context) => {
            context.fillStyle = colour;
            context.fillRect(0, 0, width, height);
          }),
        columns: (width, height, colours) =>
          picture(width, height, (context) =>
            colours.forEach((colour, index) => {
              context.fillStyle = colour;
              context.fillRect((index * width) / colours.length, 0, width / colours.length, height);
            }),
          ),
      };
      const canvas = document.createElement('canvas');
      canvas.width = size.width;
      canvas.height = size.height;
      const context = canvas.getContext('2d', { willReadFrequently: true });
      // eslint-disable-next-line no-new-func
      await new Function('module', 'context', 'canvas', 'kit', `return (${draw})(module, context, canvas, kit);`)(module, context, canvas, kit);
      return points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data));
    },
    { address, size, draw: draw.toString(), points },
  );
}

export function assertColour(actual, expected, tolerance, what) {
  const close = actual.every((channel, index) => Math.abs(channel - expected[index]) <= tolerance);
  assert.ok(close, `${what}: got rgba(${actual.join(', ')}), wanted about rgba(${expected.join(', ')})`);
}

/**
 * The size of a PNG file on disk and the RGB of its pixels at `points`, decoded by the web view of
 * `page` (a window of the application) through the local-file address of the core.
 */
export function filePixels(page, file, points) {
  return page.evaluate(
    async ({ file, points }) => {
      const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
      const { bridge } = create_window_client(location.href, browserNetwork());
      const image = new Image();
      image.src = bridge.convertFileSrc(file);
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return { size: [image.naturalWidth, image.naturalHeight], rgb: points.map(([x, y]) => Array.from(context.getImageData(x, y, 1, 1).data).slice(0, 3)) };
    },
    { file, points },
  );
}
