import { useEffect, useRef } from 'react';
import { type GifMakingServices, gif_failure_text, is_cancelled, make_capture_gif } from './gif_making';
import type { Capture } from './stack_model';

export interface GifMakerProps {
  readonly capture: Capture;
  readonly services: GifMakingServices;
  readonly onProgress: (fraction: number) => void;
  readonly onMade: (path: string) => void;
  readonly onFailed: (message: string) => void;
}

/**
 * Makes one card's GIF while it is drawn: a new card, path, project, length or GIF state starts
 * over, and going away cancels it without a report.
 */
export function GifMaker({ capture, services, onProgress, onMade, onFailed }: GifMakerProps) {
  const report = useRef({ onProgress, onMade, onFailed, services });
  report.current = { onProgress, onMade, onFailed, services };
  const { id, path, projectId, durationMs, makingGif } = capture;
  useEffect(() => {
    if (!makingGif) return;
    const abort = new AbortController();
    make_capture_gif({ ...capture, path, projectId, durationMs }, report.current.services, abort.signal, (fraction) => {
      if (!abort.signal.aborted) report.current.onProgress(fraction);
    }).then(
      (stored) => {
        if (!abort.signal.aborted) report.current.onMade(stored);
      },
      (error: unknown) => {
        if (!abort.signal.aborted && !is_cancelled(error)) report.current.onFailed(gif_failure_text(error));
      },
    );
    return () => abort.abort();
    // The making follows these fields of the card only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [id, path, projectId, durationMs, makingGif]);
  return null;
}
