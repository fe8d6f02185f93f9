import { describe, expect, it } from 'vitest';
import { gif_failure_text, GIF_NOT_MADE, is_cancelled, make_capture_gif, RECORDING_MISSING, RECORDING_NOT_READ, type GifMakingServices } from './gif_making';
import type { Capture } from './stack_model';

const card: Capture = { id: 'g', kind: 'gif', path: '/lib/p.vantorix/Quick Recording.mp4', projectId: 'p', title: 'Quick', width: 640, height: 360, durationMs: 4000, thumbnail: null, createdAt: 1, displayId: null, makingGif: true };
const services = (fetch: GifMakingServices['fetch']): GifMakingServices => ({
  fileAddress: (path) => `http://127.0.0.1/asset${path}`,
  fetch,
  saveExport: async () => '/lib/p.vantorix/exports/Quick-Recording.gif',
  settingsText: () => null,
});
const unreachable = services(async () => {
  throw new Error('the recording is not to be fetched');
});

describe('making a card GIF', () => {
  it.each([
    ['a recording past five minutes', { durationMs: 300_001 }, unreachable, 'GIFs stop at 5 minutes. The recording is saved as an MP4 instead.'],
    ['a card without its file', { path: '' }, unreachable, RECORDING_MISSING],
    ['a card without a project', { projectId: null }, unreachable, RECORDING_MISSING],
    ['a recording the page cannot fetch', {}, services(async () => new Response('', { status: 404 })), RECORDING_NOT_READ],
    ['a fetch that fails', {}, unreachable, RECORDING_NOT_READ],
  ] as const)('fails for %s with its sentence', async (_, patch, chosen, message) => {
    await expect(make_capture_gif({ ...card, ...patch }, chosen, new AbortController().signal, () => undefined)).rejects.toThrow(message);
  });

  it('reports a cancelled fetch as cancelled, not as a failure', async () => {
    const abort = new AbortController();
    const waiting = services(
      (_, init) =>
        new Promise((_resolve, reject) => init.signal.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')))),
    );
    const making = make_capture_gif(card, waiting, abort.signal, () => undefined);
    abort.abort();
    const error = await making.catch((reason: unknown) => reason);
    expect(is_cancelled(error)).toBe(true);
  });

  it('falls back to the MP4 sentence for a failure without words', () => {
    expect([gif_failure_text(new Error('')), gif_failure_text(undefined), gif_failure_text(new Error('Timed out'))]).toEqual([GIF_NOT_MADE, GIF_NOT_MADE, 'Timed out']);
  });
});
