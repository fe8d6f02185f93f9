import { FramePacer } from './frame_pacer';

export interface PacedCanvasStream {
  readonly stream: MediaStream;
  /** Whether frames are taken one by one through `frame`, rather than at the stream's own rate. */
  readonly manual: boolean;
  /** Hands the canvas's current picture to the stream when one is due (or when forced); whether it did. */
  frame(force?: boolean): boolean;
}

/** A stream of the canvas at `fps`, fed frame by frame where the canvas allows it. */
export function pace_canvas_stream(canvas: HTMLCanvasElement, fps: number, now: () => number = () => performance.now()): PacedCanvasStream {
  const manualStream = canvas.captureStream(0);
  const track = manualStream.getVideoTracks()[0] as (MediaStreamTrack & { requestFrame?: () => void }) | undefined;
  if (track !== undefined && typeof track.requestFrame === 'function') {
    const pacer = new FramePacer(fps);
    return {
      stream: manualStream,
      manual: true,
      frame: (force = false) => {
        if (!pacer.offer(now(), force)) return false;
        track.requestFrame!();
        return true;
      },
    };
  }
  for (const other of manualStream.getTracks()) other.stop();
  return { stream: canvas.captureStream(Math.max(1, fps)), manual: false, frame: () => false };
}
