import { normalize_caption_cues, type Cue } from '../../edit_model/captions/caption_cues';
import type { CaptionTrack } from '../shell/editor_load';

/** The loaded track's cues as the list edits them; a cue stored without an id gets one by its place. */
export function editable_cues(track: CaptionTrack | null, durationMs: number): Cue[] {
  return normalize_caption_cues((track?.cues ?? []).map((cue, index) => ({ id: `caption-${index + 1}`, words: [], ...cue })), durationMs);
}

/** The cue with new text; its word timings no longer fit the text, so they go. */
export function with_cue_text(cues: readonly Cue[], index: number, text: string): Cue[] {
  return cues.map((cue, at) => (at === index ? { ...cue, text, words: [] } : cue));
}

export const CAPTIONS_NOT_SAVED = 'Could not save captions';

/** A time of the cue list, to a tenth of a second. */
export const cue_seconds = (ms: number) => `${(ms / 1000).toFixed(1)} s`;

export interface CaptionSave {
  /** The project's track as it is written. */
  readonly track: { readonly language: string; readonly revision: number; readonly cues: readonly Cue[]; readonly style: unknown };
  /** A version keeps its own style on its record; the main edit's style lives in the track. */
  readonly versionStyle: unknown;
  /** The track the editor shows afterwards. */
  readonly shown: CaptionTrack;
}

/**
 * What saving these cues writes: the next revision, the cues kept within the recording. For a
 * version the project's track keeps the style it had (the new one when it had none) and the
 * version gets the new style.
 */
export function caption_save(current: CaptionTrack | null, cues: readonly Cue[], style: unknown, durationMs: number, onVersion: boolean, storedStyle: unknown): CaptionSave {
  const kept = normalize_caption_cues(cues, durationMs);
  const revision = (current?.revision ?? 0) + 1;
  const language = current?.language ?? 'en';
  const trackStyle = onVersion ? (storedStyle ?? style) : style;
  return {
    track: { language, revision, cues: kept, style: trackStyle },
    versionStyle: onVersion ? style : undefined,
    shown: { language, revision, cues: kept, style },
  };
}
