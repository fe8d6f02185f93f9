/** The camera take's dealings with the web view's MediaRecorder. */

const CAMERA_TYPES = ['video/mp4;codecs=avc1', 'video/mp4', 'video/webm;codecs=vp9', 'video/webm'] as const;
export const RECORDER_STOP_WAIT_MS = 5000;

/** What of MediaRecorder's static side the choice needs; undefined when the web view has none. */
export interface RecorderSupport {
  isTypeSupported(type: string): boolean;
}

/** The first camera type the recorder supports; '' when none is; null without a MediaRecorder. */
export function pickCameraMimeType(support: RecorderSupport | undefined): string | null {
  if (support === undefined) return null;
  return CAMERA_TYPES.find((type) => support.isTypeSupported(type)) ?? '';
}

export interface StoppableRecorder {
  readonly state: string;
  stop(): void;
  addEventListener(type: 'stop', listener: () => void, options?: { once?: boolean }): void;
}

/**
 * Stops the recorder and resolves on its "stop" event, at once when it is inactive or `stop`
 * throws, and after 5 s at the latest: a recorder that never stops must not hold up the answer.
 */
export function stopMediaRecorder(
  recorder: StoppableRecorder,
  timer: { setTimer(callback: () => void, ms: number): unknown; clearTimer(handle: unknown): void },
): Promise<void> {
  if (recorder.state === 'inactive') return Promise.resolve();
  return new Promise<void>((done) => {
    let handle: unknown = null;
    const finish = () => {
      if (handle !== null) timer.clearTimer(handle);
      done();
    };
    recorder.addEventListener('stop', finish, { once: true });
    handle = timer.setTimer(finish, RECORDER_STOP_WAIT_MS);
    try {
      recorder.stop();
    } catch {
      finish();
    }
  });
}
