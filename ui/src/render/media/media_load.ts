// Loading media files for overlays, with a time-out, cancellation and the user's sentences.

export const MEDIA_LOAD_TIMEOUT_MS = 45_000;
export const MEDIA_LOAD_CANCELED = 'Media load canceled';
export const CLIP_FORMAT_UNPLAYABLE = "This clip's format can't be played in this app. Convert it to MP4 (H.264) or WebM and add it again.";

/** The sentence for an overlay of a kind that could not be loaded. */
export function media_load_message(kind: 'picture' | 'GIF' | 'video'): string {
  return `A ${kind} overlay could not be loaded. Check that it is still in Media and that storage CORS allows this site, then try again.`;
}

export function canceled(): DOMException {
  return new DOMException(MEDIA_LOAD_CANCELED, 'AbortError');
}

export function is_cancel(error: unknown): boolean {
  return error instanceof DOMException && error.name === 'AbortError';
}

/**
 * Waits for `start` to settle (it gets a `done` and a `fail`), failing with `message` after the
 * time-out and with the cancel sentence when `signal` aborts; `cleanup` runs once either way.
 */
export function settle<T>(
  signal: AbortSignal | undefined,
  message: string,
  start: (done: (value: T) => void, fail: (error: Error) => void) => void,
  cleanup: () => void = () => {},
  timeout_ms = MEDIA_LOAD_TIMEOUT_MS,
): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    let finished = false;
    const finish = (action: () => void) => {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      signal?.removeEventListener('abort', abort);
      cleanup();
      action();
    };
    const abort = () => finish(() => reject(canceled()));
    const timer = setTimeout(() => finish(() => reject(new Error(message))), timeout_ms);
    if (signal?.aborted === true) {
      abort();
      return;
    }
    signal?.addEventListener('abort', abort, { once: true });
    start(
      (value) => finish(() => resolve(value)),
      (error) => finish(() => reject(error)),
    );
  });
}

/** A picture decoded from its address. */
export function load_picture(address: string, cross_origin: boolean, signal: AbortSignal | undefined): Promise<HTMLImageElement> {
  const image = new Image();
  image.decoding = 'async';
  if (cross_origin) image.crossOrigin = 'anonymous';
  const message = media_load_message('picture');
  return settle<HTMLImageElement>(signal, message, (done, fail) => {
    image.onload = () => done(image);
    image.onerror = () => fail(new Error(message));
    image.src = address;
  }, () => {
    image.onload = null;
    image.onerror = null;
  });
}

/** The bytes of a file fetched with CORS; a failed fetch or status fails with `message`. */
export async function fetch_bytes(address: string, signal: AbortSignal | undefined, message: string): Promise<Uint8Array> {
  const controller = new AbortController();
  const stop = () => controller.abort();
  signal?.addEventListener('abort', stop, { once: true });
  try {
    return await settle<Uint8Array>(signal, message, (done, fail) => {
      fetch(address, { mode: 'cors', signal: controller.signal })
        .then(async (response) => {
          if (!response.ok) throw new Error(message);
          done(new Uint8Array(await response.arrayBuffer()));
        })
        .catch((error: unknown) => fail(is_cancel(error) ? canceled() : new Error(message)));
    }, stop);
  } finally {
    signal?.removeEventListener('abort', stop);
  }
}
