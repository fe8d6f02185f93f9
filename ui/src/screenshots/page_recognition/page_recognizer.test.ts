import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createPageRecognizer, type CreateWorker } from './page_recognizer';

const blocks = [{ paragraphs: [{ lines: [{ words: [{ text: 'Export', confidence: 90, bbox: { x0: 1, y0: 2, x1: 41, y1: 16 } }] }] }] }];

function fakeWorkers(failFirst = false) {
  const made: { options: unknown; terminated: boolean }[] = [];
  const createWorker = vi.fn(async (_lang: unknown, _oem: unknown, options: unknown) => {
    if (failFirst && made.length === 0) {
      made.push({ options, terminated: true });
      throw new Error('no wasm');
    }
    const record = { options, terminated: false };
    made.push(record);
    return {
      recognize: async () => ({ data: { blocks } }),
      terminate: async () => {
        record.terminated = true;
      },
    };
  });
  return { made, createWorker: createWorker as unknown as CreateWorker };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('in-page text recognition', () => {
  it('loads everything from the page origin and shares one worker until it idles for 120 s', async () => {
    const { made, createWorker } = fakeWorkers();
    const recognize = createPageRecognizer({ origin: 'http://127.0.0.1:1430', createWorker });
    expect((await recognize('a.png')).map((line) => line.text)).toEqual(['Export']);
    await recognize('b.png');
    expect(made).toHaveLength(1);
    expect(made[0]!.options).toMatchObject({
      workerPath: 'http://127.0.0.1:1430/vendor/tesseract/worker.min.js',
      corePath: 'http://127.0.0.1:1430/vendor/tesseract/core/tesseract-core-simd-lstm.wasm.js',
      langPath: 'http://127.0.0.1:1430/vendor/tesseract/lang',
      gzip: true,
    });
    await vi.advanceTimersByTimeAsync(119_000);
    expect(made[0]!.terminated).toBe(false);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(made[0]!.terminated).toBe(true);
    await recognize('c.png');
    expect(made).toHaveLength(2);
  });

  it('reports a worker that cannot be made, and tries again at the next call', async () => {
    const { made, createWorker } = fakeWorkers(true);
    const recognize = createPageRecognizer({ origin: 'http://127.0.0.1:1430', createWorker });
    await expect(recognize('a.png')).rejects.toThrow('Text recognition is unavailable here (no wasm)');
    expect((await recognize('a.png'))[0]?.text).toBe('Export');
    expect(made).toHaveLength(2);
  });
});
