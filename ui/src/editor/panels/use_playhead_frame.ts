import { useCallback, useEffect, useRef, useState } from "react";
import { useDeferredWork } from "../shell/deferred_work_context";
import {
  placeholder_frame,
  read_playhead_frame,
  type PlayheadFrame,
} from "./playhead_frame";

export interface PlayheadFrameState {
  /** The still read last; null until the first read. */
  readonly frame: PlayheadFrame | null;
  readonly reading: boolean;
  /** Reads the still at the playhead again; a neutral picture stands in when none can be read. */
  readonly readFrame: () => void;
}

function still_of(video: HTMLVideoElement | null): PlayheadFrame {
  try {
    return read_playhead_frame(video);
  } catch {
    return placeholder_frame();
  }
}

/** The preview's picture at the playhead for a panel's theme previews, read on opening and on request. */
export function usePlayheadFrame(
  video: () => HTMLVideoElement | null,
): PlayheadFrameState {
  const [frame, setFrame] = useState<PlayheadFrame | null>(null);
  const [reading, setReading] = useState(false);
  // The getter reads the editor's current video element; a new getter is not a new frame.
  const current = useRef(video);
  current.current = video;
  const readFrame = useCallback(() => {
    setReading(true);
    // One animation frame lets "Reading a frame…" show before the copy.
    requestAnimationFrame(() => {
      setFrame(still_of(current.current()));
      setReading(false);
    });
  }, []);
  // The first still is put off until the preview shows, and taken once the video has a picture:
  // read earlier, it would be the neutral stand-in and cost the preview's first frame its time.
  const defer = useDeferredWork();
  useEffect(() => {
    let stopWaiting = () => undefined as void;
    const cancel = defer(() => {
      const element = current.current();
      if (
        element === null ||
        element.readyState >= HTMLMediaElement.HAVE_CURRENT_DATA ||
        element.error !== null
      ) {
        setFrame(still_of(element));
        return;
      }
      const settled = () => {
        stopWaiting();
        setFrame(still_of(element));
      };
      element.addEventListener("loadeddata", settled);
      element.addEventListener("error", settled);
      stopWaiting = () => {
        element.removeEventListener("loadeddata", settled);
        element.removeEventListener("error", settled);
      };
    });
    return () => {
      cancel();
      stopWaiting();
    };
  }, [defer]);
  return { frame, reading, readFrame };
}
