import { describe, expect, it, vi } from 'vitest';
import { pickCameraMimeType, stopMediaRecorder, type StoppableRecorder } from './camera_media';

const timers = { setTimer: (callback: () => void, ms: number) => setTimeout(callback, ms), clearTimer: (handle: unknown) => clearTimeout(handle as number) };

function recorder(state: string, onStop: (fire: () => void) => void): StoppableRecorder & { stops: number } {
  let listener: (() => void) | null = null;
  const fake = {
    state,
    stops: 0,
    stop() {
      fake.stops += 1;
      onStop(() => listener?.());
    },
    addEventListener(_: 'stop', handler: () => void) {
      listener = handler;
    },
  };
  return fake;
}

describe('pickCameraMimeType', () => {
  it.each([
    [['video/mp4;codecs=avc1', 'video/webm'], 'video/mp4;codecs=avc1'],
    [['video/webm;codecs=vp9', 'video/webm'], 'video/webm;codecs=vp9'],
    [['video/webm'], 'video/webm'],
    [[], ''],
  ])('with %o supported gives %s', (supported, type) => {
    expect(pickCameraMimeType({ isTypeSupported: (t) => supported.includes(t) })).toBe(type);
  });

  it('is null without a MediaRecorder', () => expect(pickCameraMimeType(undefined)).toBeNull());
});

describe('stopMediaRecorder', () => {
  it('resolves at once for an inactive recorder, and on the stop event otherwise', async () => {
    const idle = recorder('inactive', () => undefined);
    await stopMediaRecorder(idle, timers);
    expect(idle.stops).toBe(0);
    const busy = recorder('recording', (fire) => setTimeout(fire, 5));
    await stopMediaRecorder(busy, timers);
    expect(busy.stops).toBe(1);
  });

  it('gives up on a recorder that never stops after five seconds, and on one that throws at once', async () => {
    vi.useFakeTimers();
    try {
      let done = false;
      void stopMediaRecorder(recorder('recording', () => undefined), timers).then(() => (done = true));
      await vi.advanceTimersByTimeAsync(4999);
      expect(done).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
      expect(done).toBe(true);
    } finally {
      vi.useRealTimers();
    }
    await stopMediaRecorder(recorder('recording', () => { throw new Error('InvalidStateError'); }), timers);
  });
});
