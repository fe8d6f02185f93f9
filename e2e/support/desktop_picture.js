import { execFile, spawn } from 'node:child_process';
import { rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { waitFor } from './deadline.js';

const run = promisify(execFile);

/**
 * Shows a picture that ImageMagick draws (a gradient with an orange disc at (320, 240)) in a window
 * over the whole screen of the X server, so that a capture has something to show. A window, not
 * the root's own pixels: those the server clears while captures leave our windows out. With
 * `noisy`, every pixel is also shifted at random, so that a capture's PNG is large and slow to write.
 */
export async function showDesktopPicture(display, { noisy = false } = {}) {
  const picture = join(tmpdir(), `vantorix-desktop-${process.pid}.png`);
  const noise = noisy ? ['-attenuate', '0.6', '+noise', 'Uniform'] : [];
  await run('convert', ['-size', '1280x800', 'gradient:#3d5a80-#e0fbfc', '-fill', '#ee6c4d', '-draw', 'circle 320,240 320,140', ...noise, picture]);
  const env = { ...process.env, DISPLAY: display };
  const viewer = spawn('display', ['-geometry', '+0+0', '-borderwidth', '0', '-title', 'Desktop picture', picture], { env, stdio: 'ignore' });
  await waitFor('the picture window', async () => (/ 1280x800\+0\+0/.test((await run('xwininfo', ['-root', '-children'], { env })).stdout) ? true : undefined));
  return {
    stop: async () => {
      const ended = new Promise((done) => (viewer.exitCode !== null ? done() : viewer.once('exit', done)));
      viewer.kill('SIGTERM');
      await ended;
      await rm(picture, { force: true });
    },
  };
}
