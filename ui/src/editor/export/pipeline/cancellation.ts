import { EXPORT_CANCELED, timed_out_waiting } from './export_texts';

/** The error of a cancelled export; callers treat it as a quiet stop, not a failure. */
export class ExportCanceledError extends Error {
  override readonly name = 'ExportCanceledError';
  constructor(message = EXPORT_CANCELED) {
    super(message);
  }
}

/** Gives up direct encoding for real-time recording; the message says why. */
export class ExportFallbackError extends Error {
  override readonly name = 'ExportFallbackError';
}

export function is_cancellation(error: unknown): boolean {
  return error instanceof ExportCanceledError || (error instanceof DOMException && error.name === 'AbortError');
}

export function check_canceled(signal: AbortSignal | undefined): void {
  if (signal?.aborted === true) throw new ExportCanceledError();
}

export const MEDIA_WAIT_MS = 45_000;

/**
 * Resolves on the first of `events` on the target, rejects on `failure` (when given), after the
 * deadline with the event's name, or on cancellation.
 */
export function wait_for_event(
  target: EventTarget,
  events: readonly string[],
  options: { readonly signal?: AbortSignal; readonly timeoutMs?: number; readonly failure?: string; readonly onFailure?: () => Error; readonly timeoutError?: () => Error },
): Promise<void> {
  return new Promise((resolve, reject) => {
    const cleanup: (() => void)[] = [];
    const settle = (action: () => void) => {
      for (const undo of cleanup) undo();
      action();
    };
    for (const name of events) {
      const handler = () => settle(resolve);
      target.addEventListener(name, handler, { once: true });
      cleanup.push(() => target.removeEventListener(name, handler));
    }
    if (options.failure !== undefined) {
      const handler = () => settle(() => reject(options.onFailure?.() ?? new Error(options.failure)));
      target.addEventListener(options.failure, handler, { once: true });
      cleanup.push(() => target.removeEventListener(options.failure!, handler));
    }
    const timer = setTimeout(
      () => settle(() => reject(options.timeoutError?.() ?? new Error(timed_out_waiting(events[0] ?? 'the media')))),
      options.timeoutMs ?? MEDIA_WAIT_MS,
    );
    cleanup.push(() => clearTimeout(timer));
    const signal = options.signal;
    if (signal !== undefined) {
      const abort = () => settle(() => reject(new ExportCanceledError()));
      if (signal.aborted) return abort();
      signal.addEventListener('abort', abort, { once: true });
      cleanup.push(() => signal.removeEventListener('abort', abort));
    }
  });
}

/**
 * The outcome of `work`, or a rejection with `failure()` once `timeoutMs` pass first, or the
 * cancellation error when `signal` fires: for promises of the media elements and recorder, which
 * some web views leave pending forever.
 */
export function settle_within<T>(work: Promise<T>, timeoutMs: number, failure: () => Error, signal?: AbortSignal): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const done = (action: () => void) => {
      clearTimeout(timer);
      signal?.removeEventListener('abort', abort);
      action();
    };
    const abort = () => done(() => reject(new ExportCanceledError()));
    const timer = setTimeout(() => done(() => reject(failure())), timeoutMs);
    if (signal?.aborted === true) return abort();
    signal?.addEventListener('abort', abort, { once: true });
    work.then(
      (value) => done(() => resolve(value)),
      (error: unknown) => done(() => reject(error)),
    );
  });
}
