import { type RefObject, useCallback, useEffect, useRef, useState } from 'react';

/** Controls over the picture hide this long after the pointer last moved while playing, in ms. */
export const CONTROLS_IDLE_MS = 2600;

export interface FullscreenControls {
  /** The element is the document's fullscreen element. */
  readonly fullscreen: boolean;
  /** The window's size while the element is fullscreen, following changes of the screen; else null. */
  readonly screenSize: { readonly width: number; readonly height: number } | null;
  /** The controls show: always outside fullscreen or while paused, else until the pointer rests. */
  readonly shown: boolean;
  readonly toggle: () => void;
  /** To be called on every pointer movement over the element. */
  readonly onPointerMove: () => void;
}

/** Fullscreen for the player's element, with its controls hidden while the pointer rests during playback. */
export function useFullscreenControls(element: RefObject<HTMLElement | null>, playing: boolean): FullscreenControls {
  const [fullscreen, setFullscreen] = useState(false);
  const [screenSize, setScreenSize] = useState<FullscreenControls['screenSize']>(null);
  const [resting, setResting] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    const follow = () => setFullscreen(document.fullscreenElement !== null && document.fullscreenElement === element.current);
    document.addEventListener('fullscreenchange', follow);
    return () => document.removeEventListener('fullscreenchange', follow);
  }, [element]);

  useEffect(() => {
    if (!fullscreen) {
      setScreenSize(null);
      return undefined;
    }
    const measure = () => setScreenSize({ width: window.innerWidth, height: window.innerHeight });
    measure();
    window.addEventListener('resize', measure);
    return () => window.removeEventListener('resize', measure);
  }, [fullscreen]);

  const restart = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    setResting(false);
    if (fullscreen && playing) timer.current = setTimeout(() => setResting(true), CONTROLS_IDLE_MS);
  }, [fullscreen, playing]);
  useEffect(() => {
    restart();
    return () => {
      if (timer.current !== null) clearTimeout(timer.current);
    };
  }, [restart]);

  const toggle = useCallback(() => {
    if (document.fullscreenElement === element.current) void document.exitFullscreen().catch(() => undefined);
    else void element.current?.requestFullscreen().catch(() => undefined);
  }, [element]);

  return { fullscreen, screenSize, shown: !(fullscreen && playing && resting), toggle, onPointerMove: restart };
}
