import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';

const SHOTS = join(import.meta.dirname, '..', 'test-results');

/**
 * Saves the page as e2e/test-results/<name>.png once every animation that ends (menus and tips
 * fading in) has ended; spinners, which turn for ever, do not hold it up.
 */
export async function shoot(page, name) {
  await mkdir(SHOTS, { recursive: true });
  await page.waitForFunction(() =>
    document.getAnimations().every((animation) => animation.playState !== 'running' || animation.effect?.getTiming().iterations === Infinity),
  );
  await page.screenshot({ path: join(SHOTS, `${name}.png`) });
}
