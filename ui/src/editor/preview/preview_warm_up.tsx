import { useEffect, useRef, useState } from 'react';
import { PAGE_IDLE_SLOTS } from '../shell/deferred_work';

/** The interface's own clip, embedded with it (scripts/make_preview_warm_up.sh). */
export const PREVIEW_WARM_UP_CLIP = '/preview_warm_up.mp4';
/** However the web view fares with the clip, the warm-up ends this long after it began. */
export const WARM_UP_LIMIT_MS = 5000;

type FrameVideo = HTMLVideoElement & { requestVideoFrameCallback?: (callback: () => void) => number };

/**
 * Shows a tiny clip of the recordings' codecs once, laid out as the preview lays out a recording,
 * underneath the window's content where nobody sees it. The first video a web view shows costs it
 * the loading of its demuxer and decoders and, where it paints without a graphics device, the
 * compiling of its drawing of video: several hundred milliseconds that would otherwise fall between
 * the click on a recording and its picture. Begins once the window has a moment to spare and calls
 * `onDone` once the clip's frame was presented, it failed, or `WARM_UP_LIMIT_MS` passed; the owner
 * then stops drawing it.
 */
export function PreviewWarmUp({ onDone }: { readonly onDone: () => void }) {
  const [begun, setBegun] = useState(false);
  const done = useRef(onDone);
  done.current = onDone;
  useEffect(() => PAGE_IDLE_SLOTS.next(() => setBegun(true)), []);
  useEffect(() => {
    const timer = setTimeout(() => done.current(), WARM_UP_LIMIT_MS);
    return () => clearTimeout(timer);
  }, []);
  const video = useRef<FrameVideo>(null);
  useEffect(() => {
    const element = video.current;
    if (!begun || element === null) return;
    let frame: number | null = null;
    // The frame is composed into the window on the animation frame after it was presented.
    const composed = () => (frame = requestAnimationFrame(() => done.current()));
    const loaded = () => {
      if (typeof element.requestVideoFrameCallback === 'function') element.requestVideoFrameCallback(composed);
      else composed();
    };
    const failed = () => done.current();
    element.addEventListener('loadeddata', loaded);
    element.addEventListener('error', failed);
    return () => {
      element.removeEventListener('loadeddata', loaded);
      element.removeEventListener('error', failed);
      if (frame !== null) cancelAnimationFrame(frame);
      // Lets the web view end the clip's pipeline now rather than when the element is collected.
      element.removeAttribute('src');
      element.load();
    };
  }, [begun]);
  if (!begun) return null;
  return (
    <div aria-hidden className="pointer-events-none fixed bottom-0 left-0 -z-10 w-16" data-preview-warm-up>
      <div className="relative w-full overflow-hidden rounded-md bg-black shadow-dialog ring-1 ring-white/10" style={{ aspectRatio: '16 / 9' }}>
        <div className="absolute inset-0 origin-top-left" style={{ transform: 'translate(0%, 0%) scale(1.00000)' }}>
          <video ref={video} src={PREVIEW_WARM_UP_CLIP} preload="auto" muted playsInline className="absolute object-fill" style={{ left: '0%', top: '0%', width: '100%', height: '100%', opacity: '1.000' }} />
        </div>
      </div>
    </div>
  );
}
