import { measured_frame_rate } from '../formats/frame_rate';

type FrameCallbackVideo = HTMLVideoElement & {
  requestVideoFrameCallback?: (callback: (now: number, metadata: { mediaTime: number }) => void) => number;
  cancelVideoFrameCallback?: (handle: number) => void;
};

const FRAMES_MEASURED = 16;
const MEASURE_LIMIT_MS = 900;

/** The recording's frame rate measured by playing it from `startMs`; null when it cannot be told. */
export async function measure_source_frame_rate(video: HTMLVideoElement, startMs: number): Promise<number | null> {
  const element = video as FrameCallbackVideo;
  if (typeof element.requestVideoFrameCallback !== 'function') return null;
  const wasMuted = element.muted;
  element.muted = true;
  const times: number[] = [];
  try {
    element.currentTime = startMs / 1000;
    await new Promise<void>((resolve) => {
      let handle = 0;
      const timer = setTimeout(finish, MEASURE_LIMIT_MS);
      function finish() {
        clearTimeout(timer);
        element.cancelVideoFrameCallback?.(handle);
        resolve();
      }
      const take = (_now: number, metadata: { mediaTime: number }) => {
        times.push(metadata.mediaTime * 1000);
        if (times.length >= FRAMES_MEASURED) return finish();
        handle = element.requestVideoFrameCallback!(take);
      };
      handle = element.requestVideoFrameCallback!(take);
      element.play().catch(finish);
    });
  } finally {
    element.pause();
    element.muted = wasMuted;
  }
  return measured_frame_rate(times);
}
