import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

/**
 * Writes a short video made by ffmpeg from one of its test sources (`testsrc2`, `smptehdbars`,
 * `mandelbrot` …) with the given codec arguments; `audio` adds a tone.
 */
export async function makeVideo(path, { source = 'testsrc2', size = '640x360', seconds = 1, codec = ['-c:v', 'libx264', '-pix_fmt', 'yuv420p'], audio = false, extra = [] } = {}) {
  const inputs = ['-f', 'lavfi', '-i', `${source}=size=${size}:rate=30`];
  if (audio) inputs.push('-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000');
  await run('ffmpeg', ['-v', 'error', '-y', ...inputs, '-t', String(seconds), ...codec, ...(audio ? ['-c:a', 'aac', '-shortest'] : []), ...extra, path]);
}
