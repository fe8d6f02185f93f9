import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

const SHOTS = join(import.meta.dirname, '..', 'test-results');

/** Saves a PNG given as a data address (a canvas's `toDataURL()`) as e2e/test-results/<name>.png. */
export async function saveCanvasPng(name, dataUrl) {
  await mkdir(SHOTS, { recursive: true });
  const path = join(SHOTS, `${name}.png`);
  await writeFile(path, Buffer.from(dataUrl.replace(/^data:image\/png;base64,/, ''), 'base64'));
  return path;
}
