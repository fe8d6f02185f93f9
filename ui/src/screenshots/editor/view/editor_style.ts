import { default_redact_strength } from '../model/document_operations';
import type { SpotlightShape } from '../model/document_types';
import { DEFAULT_HIGHLIGHT_COLOR, DEFAULT_MARKUP_COLOR } from '../model/vocabulary';

/** What new markups get. */
export interface EditorStyle {
  readonly color: string;
  readonly stroke: number;
  readonly fill: boolean;
  readonly textSize: number;
  readonly pill: boolean;
  readonly highlightColor: string;
  readonly highlightStroke: number;
  readonly spotlightShape: SpotlightShape;
  readonly pixelateStrength: number;
  readonly blurStrength: number;
  readonly stepSize: number;
}

/** The size unit of a picture: a multiple of 0.25, at least 1, growing with its shorter side. */
export function style_unit(width: number, height: number): number {
  return Math.max(1, Math.round((Math.min(width, height) / 900) * 4) / 4);
}

export function initial_style(width: number, height: number): EditorStyle {
  const k = style_unit(width, height);
  return {
    color: DEFAULT_MARKUP_COLOR,
    stroke: 5 * k,
    fill: false,
    textSize: 28 * k,
    pill: false,
    highlightColor: DEFAULT_HIGHLIGHT_COLOR,
    highlightStroke: 22 * k,
    spotlightShape: 'rect',
    pixelateStrength: default_redact_strength(width, height, 'pixelate'),
    blurStrength: default_redact_strength(width, height, 'blur'),
    stepSize: 36 * k,
  };
}

export const SIZE_LABELS = ['S', 'M', 'L', 'XL'] as const;
export type SizeScale = 'stroke' | 'text' | 'step' | 'highlight';

const SIZE_STEPS: Readonly<Record<SizeScale, readonly number[]>> = {
  stroke: [3, 5, 8, 12],
  text: [18, 28, 40, 56],
  step: [28, 36, 48, 64],
  highlight: [14, 22, 32, 44],
};

/** The four sizes of a scale for the size unit k. */
export function size_choices(scale: SizeScale, k: number): number[] {
  return SIZE_STEPS[scale].map((step) => step * k);
}

/** Which of the four sizes is nearest to the value (the first on a tie). */
export function nearest_size(scale: SizeScale, k: number, value: number): number {
  const choices = size_choices(scale, k);
  let best = 0;
  for (let index = 1; index < choices.length; index += 1) {
    if (Math.abs(choices[index]! - value) < Math.abs(choices[best]! - value)) best = index;
  }
  return best;
}
