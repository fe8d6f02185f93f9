import type { OutputAspect } from '../state/edit_state_types';
import { round_to } from '../state/edit_values';

export interface AspectPreset {
  readonly id: OutputAspect | null;
  readonly label: string;
}

/** The choices of output shape; none keeps the source's. */
export const ASPECT_PRESETS: readonly AspectPreset[] = [
  { id: '16:9', label: 'Wide' },
  { id: '1:1', label: 'Square' },
  { id: '4:5', label: 'Portrait' },
  { id: '9:16', label: 'Vertical' },
  { id: null, label: 'Original' },
];

const RATIOS: Readonly<Record<OutputAspect, number>> = { '16:9': 16 / 9, '1:1': 1, '4:5': 4 / 5, '9:16': 9 / 16 };

/** Width over height of an output aspect; the source's (16/9 when unknown) for none. */
export function aspect_ratio(aspect: OutputAspect | null | undefined, source_width?: number, source_height?: number): number {
  if (aspect !== null && aspect !== undefined) return RATIOS[aspect];
  return source_width !== undefined && source_height !== undefined && source_width > 0 && source_height > 0
    ? source_width / source_height
    : 16 / 9;
}

export interface SafeArea {
  readonly top: number;
  readonly bottom: number;
  readonly left: number;
  readonly right: number;
  readonly label: string;
}

/** What to keep clear of the platforms' own controls, as fractions of the output. */
export const SAFE_AREAS: Readonly<Partial<Record<OutputAspect, SafeArea>>> = {
  '9:16': { top: 0.14, bottom: 0.22, left: 0.06, right: 0.14, label: 'Reels, Shorts and TikTok' },
  '4:5': { top: 0.06, bottom: 0.12, left: 0.06, right: 0.06, label: 'Instagram feed' },
  '1:1': { top: 0.06, bottom: 0.1, left: 0.06, right: 0.06, label: 'Square feed' },
};

export function safe_area(aspect: OutputAspect | null | undefined): SafeArea | null {
  return aspect !== null && aspect !== undefined ? (SAFE_AREAS[aspect] ?? null) : null;
}

// Text centres stay this far inside the safe area, across and down, so their words stay clear too.
const SAFE_MARGIN_X = 0.12;
const SAFE_MARGIN_Y = 0.04;

/** A centre point kept inside the safe area of an output aspect (unchanged where it has none). */
export function keep_in_safe_area<T extends { readonly x: number; readonly y: number }>(item: T, aspect: OutputAspect | null | undefined): T {
  const area = safe_area(aspect);
  if (area === null) return item;
  const within = (value: number, low: number, high: number) => round_to(Math.min(high, Math.max(low, value)), 4);
  return {
    ...item,
    x: within(item.x, area.left + SAFE_MARGIN_X, 1 - area.right - SAFE_MARGIN_X),
    y: within(item.y, area.top + SAFE_MARGIN_Y, 1 - area.bottom - SAFE_MARGIN_Y),
  };
}

const PRESET_SIDES: Readonly<Record<string, number>> = { '2160p': 2160, '1080p': 1080, '720p': 720 };

function even(value: number): number {
  return Math.max(2, Math.floor(Math.round(value) / 2) * 2);
}

/** The pixel size of an export: the preset's short side (else the source's), within encoder limits. */
export function output_size(
  preset: string | null | undefined,
  aspect: OutputAspect | null | undefined,
  source_width: number | null | undefined,
  source_height: number | null | undefined,
): { readonly width: number; readonly height: number } {
  const width = source_width !== null && source_width !== undefined && source_width > 0 ? source_width : 1280;
  const height = source_height !== null && source_height !== undefined && source_height > 0 ? source_height : 720;
  const q = aspect_ratio(aspect, width, height);
  const a = Math.max(q, 1 / q);
  const side = Math.min(PRESET_SIDES[preset ?? ''] ?? Math.min(width, height), 4320, 7680 / a);
  return q >= 1 ? { width: even(side * q), height: even(side) } : { width: even(side), height: even(side / q) };
}
