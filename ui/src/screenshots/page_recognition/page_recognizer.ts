import type { ImageLike, Worker } from 'tesseract.js';
import { error_text } from '../../common/error_text';
import { lines_from_blocks, type BlockTree, type PageLine } from './page_lines';

/** Where the recogniser's worker, cores and English data lie on the page's own origin. */
export const TESSERACT_ASSETS = '/vendor/tesseract';
export const WORKER_IDLE_MS = 120_000;
// The one core the build ships (ui/vendor_tesseract.ts): named, so the worker never picks another.
const CORE_FILE = 'tesseract-core-simd-lstm.wasm.js';
// Engine mode 1: the neural network alone, which the shipped cores and data are built for.
const LSTM_ONLY = 1;

export function unavailable_text(detail: string): string {
  return `Text recognition is unavailable here (${detail})`;
}

export type CreateWorker = typeof import('tesseract.js').createWorker;

export interface PageRecognizerOptions {
  /** The page's origin, from which every file of the recogniser is loaded. */
  readonly origin: string;
  /** tesseract.js's createWorker; loaded with the library on first use when not given. */
  readonly createWorker?: CreateWorker;
}

export type RecognizeLinesInPage = (image: ImageLike) => Promise<PageLine[]>;

/**
 * A text recogniser that runs in the page: one tesseract.js worker for English, made on first use
 * and shared by every call, ended 120 s after the last recognition (the next call makes a new
 * one); a worker that could not be made is tried again by the next call. Failures reject with
 * "Text recognition is unavailable here ({})".
 */
export function createPageRecognizer(options: PageRecognizerOptions): RecognizeLinesInPage {
  let worker: Promise<Worker> | null = null;
  let idleTimer: ReturnType<typeof setTimeout> | null = null;
  const base = new URL(TESSERACT_ASSETS, options.origin).href;

  const sharedWorker = (): Promise<Worker> => {
    if (worker === null) {
      const made = (async () => {
        const createWorker = options.createWorker ?? (await import('tesseract.js')).createWorker;
        return createWorker('eng', LSTM_ONLY, {
          workerPath: `${base}/worker.min.js`,
          corePath: `${base}/core/${CORE_FILE}`,
          langPath: `${base}/lang`,
          gzip: true,
          // The worker script comes from this origin itself, not through a blob of its own making.
          workerBlobURL: false,
          // The data is one request to the page's own server away; nothing is kept elsewhere.
          cacheMethod: 'none',
        });
      })();
      worker = made;
      made.catch(() => {
        if (worker === made) worker = null;
      });
    }
    return worker;
  };

  const armIdleTimer = () => {
    if (idleTimer !== null) clearTimeout(idleTimer);
    idleTimer = setTimeout(() => {
      const ending = worker;
      worker = null;
      idleTimer = null;
      // Ending a worker that is gone already changes nothing.
      void ending?.then((w) => w.terminate()).catch(() => undefined);
    }, WORKER_IDLE_MS);
  };

  return async (image) => {
    try {
      const recognizer = await sharedWorker();
      const { data } = await recognizer.recognize(image, {}, { blocks: true, text: false });
      armIdleTimer();
      return lines_from_blocks((data.blocks ?? []) as readonly BlockTree[]);
    } catch (error) {
      throw new Error(unavailable_text(error_text(error, 'the recogniser failed')));
    }
  };
}
