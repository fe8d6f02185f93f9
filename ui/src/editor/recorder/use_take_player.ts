import { useMemo } from 'react';
import type { PlaybackController } from '../preview/playback_controller';
import type { TakePlayer } from './use_voice_recorder';

/** The preview as a take plays it: muted from where the take begins, stopped with the take, its sound back after. */
export function useTakePlayer(controller: PlaybackController, fromMs: number | null): TakePlayer {
  return useMemo(() => {
    let wasMuted = false;
    return {
      started: () => {
        const video = controller.video();
        if (video !== null) {
          wasMuted = video.muted;
          video.muted = true;
        }
        if (fromMs !== null) controller.seek(fromMs);
        controller.play();
      },
      ended: () => {
        controller.pause();
        const video = controller.video();
        if (video !== null) video.muted = wasMuted;
      },
    };
  }, [controller, fromMs]);
}
