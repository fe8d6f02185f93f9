import { caption_look } from '../../../render/captions/caption_look';
import { caption_overlays, caption_row } from '../../../render/captions/caption_overlays';
import type { CaptionOverlay } from '../../../render/captions/caption_types';
import { cut_code_points, is_record } from '../../../edit_model/state/edit_values';
import { normalize_caption_cues } from '../../../edit_model/captions/caption_cues';

const MAX_ID_CHARS = 80;
const BASE_FONT_SIZE = 42;

/**
 * The captions an export burns into its frames: none unless the track's style says `burnIn`; the
 * animated looks when the style is animated; else one still text per cue, in the style's colours
 * on its row.
 */
export function burned_in_caption_overlays(track: unknown, durationMs: number): CaptionOverlay[] {
  if (!is_record(track) || !is_record(track.style) || track.style.burnIn !== true) return [];
  const cues = normalize_caption_cues(track.cues, durationMs);
  if (track.style.animated === true) return caption_overlays({ cues, style: track.style });
  // A still caption is the cue as one word in the minimal look: drawn, never animated.
  const look = { ...caption_look(track.style), preset: 'minimal' as const };
  return cues.map((cue) => ({
    id: cut_code_points(`caption-${cue.id}`, MAX_ID_CHARS),
    startMs: cue.startMs,
    endMs: cue.endMs,
    text: cue.text,
    x: 0.5,
    y: caption_row(look.position),
    fontSize: Math.round(BASE_FONT_SIZE * look.fontScale),
    color: look.textColor,
    background: look.backgroundColor,
    caption: { words: [{ text: cue.text, startMs: cue.startMs, endMs: cue.endMs }], look },
  }));
}
