import { PLACES } from '../../common/platform_names';

// The voiceover recorder's limits, file and sentences.

export const TAKE_RATE = 48_000;
export const MIN_TAKE_MS = 300;
export const MAX_TAKE_MS = 480_000;
export const COUNTDOWN_SECONDS = 3;

/** A mono voice with the browser's echo cancellation, noise suppression and level control. */
export function microphone_constraints(deviceId: string | null): MediaStreamConstraints {
  return {
    audio: {
      channelCount: 1,
      echoCancellation: true,
      noiseSuppression: true,
      autoGainControl: true,
      ...(deviceId !== null ? { deviceId: { exact: deviceId } } : {}),
    },
  };
}

export const CANNOT_RECORD = "This browser can't record audio. Upload a recording from Media instead.";
export const TAKE_TOO_SHORT = 'That take was too short. Record a little longer.';
export const TAKE_UNREADABLE = "The recording couldn't be read back in this browser. Try again, or upload a recording from Media.";
export const MEDIA_UNAVAILABLE = "Voiceovers are saved to Media, which isn't available here.";
export const TAKE_PLACED = 'Voiceover placed on the Voiceover track';
export const SAVED_NOT_PLACED = "The take was saved to Media but couldn't be placed. Add it from Media.";

/** What a refused microphone says: in the desktop application it names the desktop's settings. */
export function microphone_refused(desktop: boolean): string {
  return desktop
    ? `Vantorix can't use the microphone. Allow it in ${PLACES.microphone_page}, then try again.`
    : "Microphone access was blocked. Allow the microphone for this site in your browser's address bar, then try again.";
}

/** Why a take of this length cannot be kept, or null. */
export function take_problem(durationMs: number): string | null {
  return durationMs < MIN_TAKE_MS ? TAKE_TOO_SHORT : null;
}

const two = (value: number) => String(value).padStart(2, '0');

/** "Voiceover {YYYY}-{MM}-{DD} {hh}.{mm}.{ss}.wav" in local time. */
export function take_file_name(at: Date): string {
  return `Voiceover ${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())} ${two(at.getHours())}.${two(at.getMinutes())}.${two(at.getSeconds())}.wav`;
}
