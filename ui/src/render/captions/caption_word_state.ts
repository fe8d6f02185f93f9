import type { CaptionLook, CaptionPreset, CaptionWord } from './caption_types';

/** How one word of a caption shows at a moment. */
export interface WordState {
  readonly opacity: number;
  readonly scale: number;
  /** Upward lift as a share of the font size. */
  readonly lift: number;
  /** Strength 0 to 1 of the pill behind the word. */
  readonly pill: number;
  /** Whether the word takes the highlight colour. */
  readonly highlighted: boolean;
  /** Share of a karaoke word swept in the highlight colour, 0 to 1. */
  readonly sweep: number;
}

const PLAIN: WordState = { opacity: 1, scale: 1, lift: 0, pill: 0, highlighted: false, sweep: 0 };
const HIDDEN: WordState = { ...PLAIN, opacity: 0 };

const unit = (value: number) => (value < 0 ? 0 : value > 1 ? 1 : value);
const ease_out_cubic = (p: number) => 1 - (1 - unit(p)) ** 3;
const back_out = (p: number) => {
  const q = unit(p) - 1;
  return 1 + 2.70158 * q ** 3 + 1.70158 * q ** 2;
};

/** How long a word of each look animates once said; a karaoke word for its own length. */
function animation_ms(preset: CaptionPreset, word: CaptionWord): number {
  switch (preset) {
    case 'pop':
      return 180;
    case 'karaoke':
      return Math.max(1, word.endMs - word.startMs);
    case 'bounce':
      return 240;
    case 'boxed':
      return 120;
    case 'minimal':
      return 140;
    default:
      return 0;
  }
}

/** The index of the word being said at `time`: the last to have started, or -1. */
export function current_word(words: readonly CaptionWord[], time: number): number {
  let current = -1;
  words.forEach((word, index) => {
    if (word.startMs <= time) current = index;
  });
  return current;
}

export function word_state(look: CaptionLook, words: readonly CaptionWord[], index: number, time: number): WordState {
  const word = words[index]!;
  const current = current_word(words, time);
  const said = index <= current;
  const isCurrent = index === current;
  const elapsed = time - word.startMs;
  switch (look.preset) {
    case 'highlight':
      return isCurrent ? { ...PLAIN, highlighted: true } : PLAIN;
    case 'pop':
      if (!said) return HIDDEN;
      return { ...PLAIN, opacity: unit((2 * elapsed) / 180), scale: 0.6 + 0.4 * back_out(elapsed / 180), highlighted: isCurrent };
    case 'karaoke':
      if (!said) return PLAIN;
      return { ...PLAIN, sweep: isCurrent ? unit(elapsed / Math.max(1, word.endMs - word.startMs)) : 1 };
    case 'bounce': {
      if (!isCurrent) return PLAIN;
      const wave = Math.sin(Math.PI * unit(elapsed / 240));
      return { ...PLAIN, lift: 0.22 * wave, scale: 1 + 0.08 * wave, highlighted: true };
    }
    case 'boxed':
      return isCurrent ? { ...PLAIN, pill: ease_out_cubic(elapsed / 120), highlighted: true } : PLAIN;
    case 'minimal':
      return said ? { ...PLAIN, opacity: ease_out_cubic(elapsed / 140) } : HIDDEN;
    case 'lower_third':
      return PLAIN;
  }
}

/** Whether any said word of the chunk is still inside its animation at `time`. */
export function is_word_animating(look: CaptionLook, words: readonly CaptionWord[], time: number): boolean {
  const current = current_word(words, time);
  return words.some((word, index) => {
    const elapsed = time - word.startMs;
    return index <= current && elapsed < animation_ms(look.preset, word);
  });
}

/** The text colour for a pill of the highlight colour: dark on light highlights. */
export function pill_text_colour(highlight: string): string {
  const match = /^#([0-9a-f]{6})$/i.exec(highlight);
  if (match === null) return '#0f172a';
  const value = Number.parseInt(match[1]!, 16);
  const brightness = 0.299 * (value >> 16) + 0.587 * ((value >> 8) & 0xff) + 0.114 * (value & 0xff);
  return brightness > 150 ? '#0f172a' : '#ffffff';
}

/** The colour a word is drawn in. */
export function word_colour(look: CaptionLook, state: WordState): string {
  if (state.pill > 0.5) return pill_text_colour(look.highlightColor);
  if (state.highlighted && look.preset !== 'karaoke') return look.highlightColor;
  if (look.preset === 'karaoke' && state.sweep >= 1) return look.highlightColor;
  return look.textColor;
}
