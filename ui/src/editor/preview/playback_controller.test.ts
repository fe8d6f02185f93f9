import { describe, expect, it } from 'vitest';
import { edit_timeline_map } from '../../edit_model/tracks/edit_timeline';
import { PlaybackController } from './playback_controller';

/** As much of a video element as the controller uses, fresh: at 0, paused, nothing loaded. */
function fresh_video(): HTMLVideoElement {
  return {
    currentTime: 0,
    paused: true,
    seeking: false,
    readyState: 0,
    playbackRate: 1,
    buffered: { length: 0, start: () => 0, end: () => 0 },
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
  } as unknown as HTMLVideoElement;
}

describe('PlaybackController', () => {
  it('puts the video it is given where the playhead stands: the trim start when the editor opens', () => {
    const rows = [
      { trim: { startMs: 4_000, endMs: 20_000 }, expectedS: 4 },
      { trim: { startMs: 0, endMs: 20_000 }, expectedS: 0 },
    ];
    for (const { trim, expectedS } of rows) {
      const controller = new PlaybackController(edit_timeline_map(30_000, [], trim));
      const video = fresh_video();
      controller.attachPrimary(video);
      expect(video.currentTime).toBe(expectedS);
      expect(controller.currentMs()).toBe(expectedS * 1000);
    }
  });

  it('hands a new element the playhead an earlier one left', () => {
    const controller = new PlaybackController(edit_timeline_map(30_000, [], { startMs: 0, endMs: 30_000 }));
    controller.attachPrimary(fresh_video());
    controller.seek(12_500);
    const next = fresh_video();
    controller.attachPrimary(next);
    expect(next.currentTime).toBe(12.5);
  });

  it('tells the frame loops of every change to the picture the edit did not make, and nothing once disposed', () => {
    const controller = new PlaybackController(edit_timeline_map(30_000, [], { startMs: 0, endMs: 30_000 }));
    const events = new EventTarget();
    const video = Object.assign(events, { ...fresh_video(), requestVideoFrameCallback: () => 1, cancelVideoFrameCallback: () => undefined, addEventListener: events.addEventListener.bind(events), removeEventListener: events.removeEventListener.bind(events) }) as unknown as HTMLVideoElement;
    const camera = Object.assign(new EventTarget(), { readyState: 0, currentTime: 0, play: () => Promise.resolve(), pause: () => undefined }) as unknown as HTMLVideoElement;
    let changes = 0;
    controller.watchChanges(() => (changes += 1));
    controller.attachPrimary(video);
    controller.attachLayer(camera);
    const causes: [string, () => void][] = [
      ['a seek asked', () => controller.seek(4_000)],
      ...['loadeddata', 'seeked', 'resize', 'play', 'pause'].map((name): [string, () => void] => [`the screen video's ${name}`, () => video.dispatchEvent(new Event(name))]),
      ["the camera's seeked", () => camera.dispatchEvent(new Event('seeked'))],
    ];
    for (const [cause, act] of causes) {
      const before = changes;
      act();
      expect(changes, cause).toBeGreaterThan(before);
    }
    controller.dispose();
    const before = changes;
    controller.seek(1_000);
    video.dispatchEvent(new Event('seeked'));
    expect(changes).toBe(before);
  });
});
