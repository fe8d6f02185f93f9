// Waiting until a video element holds the frame of a given time, before anything draws it or makes
// a VideoFrame of it. A seek reports "seeked" before the frame sought is decoded and presented, and
// on a busy machine that gap is long: drawing in it gives the previous frame or a black one, and
// `new VideoFrame(element)` throws "Invalid source state".

/** What a wait says when it cannot go on; each caller brings its own sentences. */
export interface FrameWaitTexts {
  /** After the deadline, naming what was still awaited ("seeked", "the video frame"). */
  readonly timed_out: (awaited: string) => Error;
  /** The element could not load or decode its file. */
  readonly failed: () => Error;
  /** The caller's signal gave up the wait. */
  readonly aborted: () => Error;
}

export interface FrameWaitOptions extends FrameWaitTexts {
  readonly signal?: AbortSignal;
  /** The whole wait's deadline. */
  readonly timeout_ms: number;
  /** How far (seconds) the element may stand from the time asked and count as there. */
  readonly tolerance_s?: number;
}

export const SEEKED = 'seeked';
export const VIDEO_FRAME = 'the video frame';

const DEFAULT_TOLERANCE_S = 0.015;
// The frame covering a time starts at most one frame before it; the slowest recordings run at a
// few frames a second.
const LONGEST_FRAME_S = 0.25;
// A seek onto the frame already shown presents nothing new: after this many page frames with the
// seek done, the element ready and nothing new presented, the frame on show is the one asked for.
const QUIET_PAGE_FRAMES = 8;
const READINESS_EVENTS = ['loadeddata', 'canplay', 'seeked', 'playing', 'resize', 'timeupdate'] as const;

/** Whether the element holds a decoded frame it can draw now. */
export function holds_current_frame(element: HTMLVideoElement): boolean {
  return element.readyState >= HTMLMediaElement.HAVE_CURRENT_DATA && element.videoWidth > 0 && !element.seeking;
}

/** Whether a presented frame with this media time is the one that covers `seconds`. */
export function presents_time(media_time_s: number, seconds: number): boolean {
  return media_time_s <= seconds + 0.001 && seconds - media_time_s < LONGEST_FRAME_S;
}

// A hidden window draws no page frames; a tick then comes from the clock.
const LONGEST_TICK_MS = 50;

function next_tick(): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, LONGEST_TICK_MS);
    if (typeof requestAnimationFrame === 'function')
      requestAnimationFrame(() => {
        clearTimeout(timer);
        resolve();
      });
  });
}

/**
 * Runs `body` with one deadline, one abort and one error watch over the element: `body` gets a
 * `step` to report what it awaits now and a `finished` check, and its promise settles the wait.
 */
function guarded<T>(element: HTMLVideoElement, options: FrameWaitOptions, body: (awaiting: (what: string) => void, finished: () => boolean) => Promise<T>): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    let awaited = SEEKED;
    let over = false;
    const cleanup: (() => void)[] = [];
    const finish = (outcome: () => void) => {
      if (over) return;
      over = true;
      for (const undo of cleanup) undo();
      outcome();
    };
    const timer = setTimeout(() => finish(() => reject(options.timed_out(awaited))), options.timeout_ms);
    cleanup.push(() => clearTimeout(timer));
    const failed = () => finish(() => reject(options.failed()));
    element.addEventListener('error', failed);
    cleanup.push(() => element.removeEventListener('error', failed));
    const { signal } = options;
    if (signal !== undefined) {
      const abort = () => finish(() => reject(options.aborted()));
      if (signal.aborted) return abort();
      signal.addEventListener('abort', abort, { once: true });
      cleanup.push(() => signal.removeEventListener('abort', abort));
    }
    if (element.error !== null) return failed();
    body(
      (what) => (awaited = what),
      () => over,
    ).then(
      (value) => finish(() => resolve(value)),
      (error: unknown) => finish(() => reject(error instanceof Error ? error : new Error(String(error)))),
    );
  });
}

/** Resolves on the next of the element's readiness events, or the next page frame. */
function next_change(element: HTMLVideoElement): Promise<void> {
  return new Promise((resolve) => {
    const done = () => {
      for (const name of READINESS_EVENTS) element.removeEventListener(name, done);
      resolve();
    };
    for (const name of READINESS_EVENTS) element.addEventListener(name, done, { once: true });
    void next_tick().then(done);
  });
}

/**
 * Moves `element` to `seconds` when it stands elsewhere, and resolves once it holds the decoded
 * frame of that time: the seek done, a current frame held, and that frame presented (its media
 * time covering `seconds`; past the end, the last frame). Never resolves on a frame of another
 * time; rejects with the caller's sentences on the deadline, an error of the element, or the signal.
 */
export function show_frame_at(element: HTMLVideoElement, seconds: number, options: FrameWaitOptions): Promise<void> {
  return guarded(element, options, async (awaiting, finished) => {
    const tolerance = options.tolerance_s ?? DEFAULT_TOLERANCE_S;
    // Past the end the element stops on its last frame, which is then the frame of that time.
    const target = Number.isFinite(element.duration) && element.duration > 0 ? Math.min(seconds, element.duration) : seconds;
    const there = Math.abs(element.currentTime - target) < tolerance;
    if (there && holds_current_frame(element)) return;
    const watches_presentation = typeof element.requestVideoFrameCallback === 'function';
    let presented: number | null = null;
    let handle = 0;
    const ask = () => {
      handle = element.requestVideoFrameCallback((_now, metadata) => {
        presented = metadata.mediaTime;
        if (!finished()) ask();
      });
    };
    if (watches_presentation) ask();
    try {
      if (!there || element.seeking) {
        const seeked = new Promise<void>((resolve) => element.addEventListener(SEEKED, () => resolve(), { once: true }));
        element.currentTime = target;
        await seeked;
        // A frame presented before the seek ended and not of this time is the old position's.
        if (presented !== null && !presents_time(presented, target)) presented = null;
      }
      awaiting(VIDEO_FRAME);
      let quiet = 0;
      for (;;) {
        if (finished()) return;
        if (holds_current_frame(element)) {
          if (!watches_presentation) return;
          if (presented !== null && presents_time(presented, target)) return;
          if (presented === null && (quiet += 1) >= QUIET_PAGE_FRAMES) return;
        }
        await next_change(element);
      }
    } finally {
      if (watches_presentation) element.cancelVideoFrameCallback(handle);
    }
  });
}

function is_invalid_state(error: unknown): boolean {
  return error instanceof DOMException && error.name === 'InvalidStateError';
}

/**
 * A VideoFrame of the frame the element holds. Where the web view has no frame to give yet
 * (InvalidStateError) it is asked again at each change of the element, until the deadline.
 */
export function video_frame_of(element: HTMLVideoElement, init: VideoFrameInit, options: FrameWaitOptions): Promise<VideoFrame> {
  return guarded(element, options, async (awaiting, finished) => {
    awaiting(VIDEO_FRAME);
    for (;;) {
      if (holds_current_frame(element)) {
        try {
          return new VideoFrame(element, init);
        } catch (error) {
          if (!is_invalid_state(error)) throw error;
        }
      }
      await next_change(element);
      if (finished()) throw options.aborted();
    }
  });
}
