// Waiting for a video element to show the frame it was sought to.

const PRESENT_WAIT_FRAMES = 8;

/** Animation frames of the page passing, or none where the page has no such clock. */
function animation_frames(count: number): Promise<void> {
  if (typeof requestAnimationFrame !== 'function') return Promise.resolve();
  return new Promise((resolve) => {
    const tick = (left: number) => (left <= 0 ? resolve() : requestAnimationFrame(() => tick(left - 1)));
    tick(count);
  });
}

/**
 * The next frame the element presents, asked for before a seek. Chromium can fire "seeked" before
 * the frame sought is the one drawImage gives, so readers of a sought frame wait for the element
 * to present it too (or a few animation frames, for a seek onto the frame already shown, which
 * presents nothing new).
 */
export function next_presented_frame(element: HTMLVideoElement): { readonly shown: () => Promise<void> } {
  if (typeof element.requestVideoFrameCallback !== 'function') return { shown: () => Promise.resolve() };
  let presented = false;
  const handle = element.requestVideoFrameCallback(() => (presented = true));
  return {
    shown: async () => {
      for (let frame = 0; frame < PRESENT_WAIT_FRAMES && !presented; frame += 1) await animation_frames(1);
      if (!presented) element.cancelVideoFrameCallback(handle);
    },
  };
}
