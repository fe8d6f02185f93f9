import { useCallback, useEffect, useRef, useState } from 'react';
import { placeholder_frame, read_playhead_frame, type PlayheadFrame } from './playhead_frame';

export interface PlayheadFrameState {
  /** The still read last; null until the first read. */
  readonly frame: PlayheadFrame | null;
  readonly reading: boolean;
  /** Reads the still at the playhead again; a neutral picture stands in when none can be read. */
  readonly readFrame: () => void;
}

/** The preview's picture at the playhead for a panel's theme previews, read on opening and on request. */
export function usePlayheadFrame(video: () => HTMLVideoElement | null): PlayheadFrameState {
  const [frame, setFrame] = useState<PlayheadFrame | null>(null);
  const [reading, setReading] = useState(false);
  // The getter reads the editor's current video element; a new getter is not a new frame.
  const current = useRef(video);
  current.current = video;
  const readFrame = useCallback(() => {
    setReading(true);
    // One animation frame lets "Reading a frame…" show before the copy.
    requestAnimationFrame(() => {
      try {
        setFrame(read_playhead_frame(current.current()));
      } catch {
        setFrame(placeholder_frame());
      }
      setReading(false);
    });
  }, []);
  useEffect(readFrame, [readFrame]);
  return { frame, reading, readFrame };
}
