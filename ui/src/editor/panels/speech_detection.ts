import { channels_of } from '../../edit_model/audio/audio_envelope';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { silence_levels, speech_ranges } from '../../edit_model/transcript/speech_ranges';

// Finding when the recording's speech plays, for lowering music under it: from the transcript's
// word times, or from the level of its audio decoded at 16 kHz mono.

export const SPEECH_RATE = 16_000;
const LEVEL_WINDOWS_PER_SECOND = 20;

export const NO_WORD_TIMINGS = 'This recording has no transcript with word timings';
export const AUDIO_BLOCKED = "The recording's audio could not be read. Check the storage CORS configuration for this application domain.";
export const CANNOT_ANALYZE = 'This browser cannot analyze audio.';
export const NO_DECODABLE_AUDIO = 'This recording has no audio track this browser can decode.';
export const audio_status_failed = (status: number) => `The recording's audio could not be read (${status}).`;
export const with_voiceover_note = (message: string) => `${message} Voiceover clips still lower the music.`;

export interface SpeechPlatform {
  readonly fetch: (address: string) => Promise<Response>;
  readonly OfflineAudioContext?: typeof OfflineAudioContext;
}

/** Speech from the transcript's words. */
export function speech_from_words(words: readonly { readonly start: number; readonly end: number }[], durationMs: number): TimeRange[] {
  return speech_ranges({ kind: 'words', words }, durationMs);
}

/**
 * Speech from the recording's audio level; a recording without decodable sound has none. Fails
 * with the sentence saying why the audio could not be read.
 */
export async function speech_from_audio(address: string, durationMs: number, platform: SpeechPlatform = globalThis): Promise<TimeRange[]> {
  const Context = platform.OfflineAudioContext;
  if (Context === undefined) throw new Error(CANNOT_ANALYZE);
  let response: Response;
  try {
    response = await platform.fetch(address);
  } catch {
    throw new Error(AUDIO_BLOCKED);
  }
  if (!response.ok) throw new Error(audio_status_failed(response.status));
  const bytes = await response.arrayBuffer();
  let decoded: AudioBuffer;
  try {
    decoded = await new Context(1, 1, SPEECH_RATE).decodeAudioData(bytes);
  } catch {
    return [];
  }
  const levels = silence_levels(channels_of(decoded), decoded.sampleRate, LEVEL_WINDOWS_PER_SECOND);
  return speech_ranges({ kind: 'levels', levels, windowMs: 1000 / LEVEL_WINDOWS_PER_SECOND }, durationMs);
}
