import type { AudioSettings } from '../state/edit_state_types';

/** The recording's own sound level at edited time t of an edit T ms long, with its fades. */
export function master_gain(audio: AudioSettings, t: number, edited_duration: number): number {
  if (audio.muted) return 0;
  const time = Math.min(edited_duration, Math.max(0, t));
  const fadeIn = audio.fadeInMs > 0 ? Math.min(1, time / audio.fadeInMs) : 1;
  const fadeOut = audio.fadeOutMs > 0 ? Math.min(1, (edited_duration - time) / audio.fadeOutMs) : 1;
  return audio.gain * Math.min(fadeIn, fadeOut);
}
