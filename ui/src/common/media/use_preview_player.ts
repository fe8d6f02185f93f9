import { useCallback, useEffect, useRef, useState } from 'react';
import { toast } from '../ui/toast';

/** What the player needs of an audio element. */
export interface PreviewAudio {
  play(): Promise<void>;
  pause(): void;
  onended: ((event: Event) => void) | null;
  onerror: ((event: Event | string) => void) | null;
}

const PLAY_FAILED = "Couldn't play that audio.";

/**
 * Plays one clip at a time: playing the clip that plays stops it, another stops the current one
 * first. The id is unmarked when its clip ends or fails; leaving stops playback.
 */
export function usePreviewPlayer(makeAudio: (address: string) => PreviewAudio = (address) => new Audio(address)) {
  const [playing, setPlaying] = useState<string | null>(null);
  const current = useRef<{ readonly id: string; readonly audio: PreviewAudio } | null>(null);

  const stop = useCallback(() => {
    const clip = current.current;
    current.current = null;
    if (clip !== null) {
      clip.audio.onended = null;
      clip.audio.onerror = null;
      clip.audio.pause();
    }
    setPlaying(null);
  }, []);

  const play = useCallback(
    (id: string, address: string) => {
      const same = current.current?.id === id;
      stop();
      if (same) return;
      const audio = makeAudio(address);
      const clip = { id, audio };
      current.current = clip;
      setPlaying(id);
      const finish = (failed: boolean) => {
        if (current.current !== clip) return;
        current.current = null;
        setPlaying(null);
        if (failed) toast.error(PLAY_FAILED);
      };
      audio.onended = () => finish(false);
      audio.onerror = () => finish(true);
      audio.play().catch(() => finish(true));
    },
    [makeAudio, stop],
  );

  useEffect(() => stop, [stop]);
  return { playing, play, stop };
}
