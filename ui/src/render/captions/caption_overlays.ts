import { cut_code_points, is_finite_number, is_record } from '../../edit_model/state/edit_values';
import { caption_look } from './caption_look';
import type { CaptionCue, CaptionLook, CaptionOverlay, CaptionWord } from './caption_types';

const MAX_ID_CHARS = 80;
const ROW = { top: 0.14, middle: 0.5, bottom: 0.84 } as const;

/** The row a caption sits on, as a fraction of the frame's height. */
export function caption_row(position: CaptionLook['position']): number {
  return ROW[position];
}

function cue_words(cue: CaptionCue): CaptionWord[] {
  const given = cue.words !== undefined && cue.words.length > 0 ? cue.words : [{ text: cue.text, startMs: cue.startMs, endMs: cue.endMs }];
  return given.filter((word) => typeof word.text === 'string' && word.text.trim() !== '').map((word) => ({ ...word, text: word.text.trim() }));
}

/** The chunks of one cue: runs of lines × words-per-line words, each shown until the next begins. */
export function caption_chunks(cue: CaptionCue, look: CaptionLook): { startMs: number; endMs: number; words: CaptionWord[] }[] {
  const words = cue_words(cue);
  const size = look.lines * look.wordsPerLine;
  const runs: CaptionWord[][] = [];
  for (let index = 0; index < words.length; index += size) runs.push(words.slice(index, index + size));
  return runs.map((run, index) => {
    const next = runs[index + 1];
    const startMs = index === 0 ? Math.min(cue.startMs, run[0]!.startMs) : run[0]!.startMs;
    const endMs = next !== undefined ? next[0]!.startMs : Math.max(cue.endMs, run[run.length - 1]!.endMs);
    return { startMs, endMs, words: run };
  });
}

function is_cue(value: unknown): value is CaptionCue {
  return (
    is_record(value) &&
    typeof value.id === 'string' &&
    typeof value.text === 'string' &&
    is_finite_number(value.startMs) &&
    is_finite_number(value.endMs) &&
    (value.words === undefined || Array.isArray(value.words))
  );
}

/** The caption overlays of a track {cues, style}: one per chunk of every cue that lasts. */
export function caption_overlays(track: unknown): CaptionOverlay[] {
  const raw = is_record(track) ? track : {};
  const look = caption_look(raw.style);
  const cues = Array.isArray(raw.cues) ? raw.cues.filter(is_cue) : [];
  const overlays: CaptionOverlay[] = [];
  for (const cue of cues) {
    caption_chunks(cue, look).forEach((chunk, index) => {
      if (chunk.endMs <= chunk.startMs) return;
      overlays.push({
        id: cut_code_points(`caption-${cue.id}-${index + 1}`, MAX_ID_CHARS),
        startMs: chunk.startMs,
        endMs: chunk.endMs,
        text: chunk.words.map((word) => word.text).join(' '),
        x: 0.5,
        y: caption_row(look.position),
        fontSize: Math.round(42 * look.fontScale),
        color: look.textColor,
        background: look.backgroundColor,
        caption: { words: chunk.words, look },
      });
    });
  }
  return overlays;
}
