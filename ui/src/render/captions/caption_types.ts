import type { TextFont, TextOverlay } from '../../edit_model/state/edit_state_types';

export const CAPTION_PRESETS = ['highlight', 'pop', 'karaoke', 'bounce', 'boxed', 'minimal', 'lower_third'] as const;
export type CaptionPreset = (typeof CAPTION_PRESETS)[number];

/** A caption style after normalising: every member the drawing reads. */
export interface CaptionLook {
  readonly preset: CaptionPreset;
  readonly position: 'top' | 'middle' | 'bottom';
  readonly textColor: string;
  readonly highlightColor: string;
  readonly backgroundColor: string;
  readonly fontScale: number;
  readonly font: TextFont;
  readonly weight: number;
  readonly outlineColor?: string;
  readonly outlineWidth?: number;
  readonly shadow: boolean;
  readonly safeArea: boolean;
  readonly lines: number;
  readonly wordsPerLine: number;
}

export interface CaptionWord {
  readonly text: string;
  readonly startMs: number;
  readonly endMs: number;
}

export interface CaptionCue {
  readonly id: string;
  readonly text: string;
  readonly startMs: number;
  readonly endMs: number;
  readonly words?: readonly CaptionWord[];
}

/** One chunk of a cue, shown as a text overlay with its own window. */
export interface CaptionOverlay extends Pick<TextOverlay, 'id' | 'startMs' | 'endMs' | 'text' | 'x' | 'y' | 'fontSize' | 'color' | 'background'> {
  readonly caption: { readonly words: readonly CaptionWord[]; readonly look: CaptionLook };
}
