// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PREVIEW_WARM_UP_CLIP, PreviewWarmUp, WARM_UP_LIMIT_MS } from './preview_warm_up';

// jsdom loads no media; the test plays the web view's part by sending the element's events.
const clip = (container: HTMLElement) => container.querySelector<HTMLVideoElement>('[data-preview-warm-up] video');
// An idle moment and an animation frame, as the page has them: one frame passes.
const frame = () => act(() => vi.advanceTimersByTime(20));

describe('PreviewWarmUp', () => {
  // jsdom has no media: the element's load() is the web view's to answer.
  beforeEach(() => void vi.spyOn(HTMLMediaElement.prototype, 'load').mockImplementation(() => undefined));
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('shows the clip only once the window had a moment, and ends once its frame was composed or it failed', async () => {
    const rows = [
      { ending: 'a frame presented', event: 'loadeddata', framesToEnd: 1 },
      { ending: 'the clip failed', event: 'error', framesToEnd: 0 },
    ];
    for (const row of rows) {
      vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
      const onDone = vi.fn();
      const { container, unmount } = render(<PreviewWarmUp onDone={onDone} />);
      expect(clip(container), row.ending).toBeNull();
      await frame();
      await frame();
      const video = clip(container)!;
      expect(new URL(video.src).pathname, row.ending).toBe(PREVIEW_WARM_UP_CLIP);
      expect(video.muted, row.ending).toBe(true);
      expect(container.querySelector('[data-preview-warm-up]')?.getAttribute('aria-hidden'), row.ending).toBe('true');
      act(() => void video.dispatchEvent(new Event(row.event)));
      for (let index = 0; index < row.framesToEnd; index += 1) {
        expect(onDone, row.ending).not.toHaveBeenCalled();
        await frame();
      }
      expect(onDone, row.ending).toHaveBeenCalledTimes(1);
      unmount();
      vi.useRealTimers();
    }
  });

  it('ends after its time however the clip fares, and lets go of the clip when dropped', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    const onDone = vi.fn();
    const { container, unmount } = render(<PreviewWarmUp onDone={onDone} />);
    await frame();
    await frame();
    const video = clip(container)!;
    act(() => vi.advanceTimersByTime(WARM_UP_LIMIT_MS - 100));
    expect(onDone).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(100));
    expect(onDone).toHaveBeenCalledTimes(1);
    unmount();
    expect(video.hasAttribute('src')).toBe(false);
    expect(HTMLMediaElement.prototype.load).toHaveBeenCalled();
  });
});
