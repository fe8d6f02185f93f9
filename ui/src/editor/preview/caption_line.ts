import type { CaptionLook } from '../../render/captions/caption_types';
import { current_word } from '../../render/captions/caption_word_state';
import type { Cue } from '../../edit_model/captions/caption_cues';
import { limit } from '../../edit_model/state/edit_values';

/** What the preview's caption line shows at one moment. */
export interface CaptionLineState {
  /** Changes exactly when what the line shows does. */
  readonly key: string;
  readonly words: readonly string[];
  /** The word being said in a karaoke cue, else −1. */
  readonly current: number;
}

/** The cue showing at source time `t`: its text, or for karaoke its words with the one being said. */
export function caption_line_at(cues: readonly Cue[], look: Pick<CaptionLook, 'preset'>, t: number): CaptionLineState | null {
  const cue = cues.find((entry) => entry.startMs <= t && t < entry.endMs);
  if (cue === undefined) return null;
  if (look.preset !== 'karaoke') return { key: cue.id, words: [cue.text], current: -1 };
  const current = current_word(cue.words, t);
  return { key: `${cue.id}:${current}`, words: cue.words.map((word) => word.text), current };
}

/**
 * Where the caption line sits and how large it is: 10 % from the top, in the middle or 12 % from
 * the bottom; with an output shape a share of the frame's width, else a smaller share of the
 * player's width, kept between 14 px and 42 px at scale 1.
 */
export function caption_line_style(look: Pick<CaptionLook, 'position' | 'fontScale'>, aspectSet: boolean, frameWidthPx: number): Record<string, string> {
  const scale = look.fontScale;
  const size = aspectSet ? (frameWidthPx * 42 * limit(scale, 0.5, 2)) / 12.8 / 100 : Math.min(42 * scale, Math.max(14, 0.023 * scale * frameWidthPx));
  const fontSize = `${size.toFixed(2)}px`;
  const place = look.position === 'top' ? { top: '10%', transform: 'translateX(-50%)' } : look.position === 'middle' ? { top: '50%', transform: 'translate(-50%, -50%)' } : { bottom: '12%', transform: 'translateX(-50%)' };
  return { left: '50%', ...place, 'font-size': fontSize };
}
