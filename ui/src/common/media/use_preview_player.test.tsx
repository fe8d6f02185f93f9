// @vitest-environment jsdom
import '../testing/dom_setup';
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { type PreviewAudio, usePreviewPlayer } from './use_preview_player';

class FakeAudio implements PreviewAudio {
  onended: ((event: Event) => void) | null = null;
  onerror: ((event: Event | string) => void) | null = null;
  paused = false;
  constructor(
    readonly address: string,
    private readonly refuse: boolean,
  ) {}
  play = () => (this.refuse ? Promise.reject(new Error('NotAllowedError')) : Promise.resolve());
  pause() {
    this.paused = true;
  }
}

describe('the preview player', () => {
  it('plays one clip at a time, stops the one playing when pressed again, and stops on leaving', () => {
    const made: FakeAudio[] = [];
    const make = (address: string) => {
      const audio = new FakeAudio(address, false);
      made.push(audio);
      return audio;
    };
    const { result, unmount } = renderHook(() => usePreviewPlayer(make));
    act(() => result.current.play('a', 'https://x.test/a.mp3'));
    act(() => result.current.play('b', 'https://x.test/b.mp3'));
    expect(result.current.playing).toBe('b');
    expect(made.map((audio) => audio.paused)).toEqual([true, false]);
    // The first clip ending late does not unmark the second.
    act(() => made[0]!.onended?.(new Event("ended")));
    expect(result.current.playing).toBe('b');
    act(() => result.current.play('b', 'https://x.test/b.mp3'));
    expect([result.current.playing, made.length, made[1]!.paused]).toEqual([null, 2, true]);
    act(() => result.current.play('c', 'https://x.test/c.mp3'));
    act(() => made[2]!.onended?.(new Event("ended")));
    expect(result.current.playing).toBeNull();
    act(() => result.current.play('d', 'https://x.test/d.mp3'));
    unmount();
    expect(made[3]!.paused).toBe(true);
  });

  it('unmarks a clip the browser refuses to play', async () => {
    const { result } = renderHook(() => usePreviewPlayer((address) => new FakeAudio(address, true)));
    await act(async () => result.current.play('a', 'https://x.test/a.mp3'));
    expect(result.current.playing).toBeNull();
  });
});
