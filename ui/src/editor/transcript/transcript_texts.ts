import { KEYS } from '../../common/platform_names';

// The transcript tool's sentences.

export const ESTIMATED_TIMINGS =
  'Word times in this transcript are estimates, so cuts would land mid-word. Deleting words is turned off until the video has real word timings.';
export const RETRANSCRIBE = 'Re-transcribe for word timings';
export const RETRANSCRIBING = 'Transcribing again. Word timings appear here when it finishes.';
export const RETRANSCRIBE_FAILED = 'Could not start transcription. Try again later.';
export const earlier_transcript = (reason: string) => `The last re-transcription did not finish, so this is the earlier transcript. ${reason}`;
export const OUTSIDE_TRIM = 'Outside the trim';
export const ANALYSING_AUDIO = 'Analysing audio so cut edges land in quiet gaps…';
export const ANALYSIS_UNAVAILABLE = 'Audio analysis is unavailable, so cut edges use fixed padding.';
export const EDGES_SNAP = `Cut edges snap to quiet audio. Undo with ${KEYS.undo}.`;
export const SEARCH_PLACEHOLDER = 'Search transcript...';
export const NO_MATCHES = 'No matches.';
export const found_text = (count: number) => `${count} found`;
export const removed_text = (count: number) => `Removed ${count} item${count === 1 ? '' : 's'}`;
export const remove_button_text = (count: number, seconds: number) => `Remove ${count} · ${seconds.toFixed(1)}s`;
