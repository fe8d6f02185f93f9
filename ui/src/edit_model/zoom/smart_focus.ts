import type { ClickItem } from '../state/edit_state_types';
import { limit } from '../state/edit_values';
import type { ZoomEffect } from './zoom_effects';

export const SMART_FOCUS_STYLES = ['subtle', 'moderate', 'energetic'] as const;
export type SmartFocusStyle = (typeof SMART_FOCUS_STYLES)[number];

const STYLE_PARAMETERS: Readonly<Record<SmartFocusStyle, { scale: number; leadMs: number; holdMs: number }>> = {
  subtle: { scale: 1.45, leadMs: 250, holdMs: 1250 },
  moderate: { scale: 1.85, leadMs: 200, holdMs: 1050 },
  energetic: { scale: 2.35, leadMs: 120, holdMs: 850 },
};

const MIN_ZOOM_MS = 100;
/** A zoom that would start this soon after the previous one's start is left out. */
const MIN_ZOOM_SPACING_MS = 400;
const MAX_SMART_FOCUS_ZOOMS = 50;

/** The confirmation the editor shows after replacing the zooms. */
export function smart_focus_applied(style: SmartFocusStyle): string {
  return `${style.charAt(0).toUpperCase()}${style.slice(1)} Smart Focus applied`;
}

/** Zooms onto the recorded clicks, spaced so that they do not trip over each other. */
export function smart_focus_zooms(
  clicks: readonly Pick<ClickItem, 'id' | 'startMs' | 'endMs' | 'x' | 'y'>[],
  style: string,
  duration: number,
): ZoomEffect[] {
  const { scale, leadMs, holdMs } = STYLE_PARAMETERS[style as SmartFocusStyle] ?? STYLE_PARAMETERS.moderate;
  const zooms = clicks
    .map((click, index) => ({
      id: `smart-focus-${click.id === '' ? index : click.id}`,
      startMs: Math.max(0, click.startMs - leadMs),
      endMs: Math.min(duration, Math.max(click.endMs, click.startMs + holdMs)),
      x: limit(click.x, 0.05, 0.95),
      y: limit(click.y, 0.05, 0.95),
      scale,
    }))
    .filter((zoom) => zoom.endMs - zoom.startMs >= MIN_ZOOM_MS)
    .sort((a, b) => a.startMs - b.startMs);
  const kept: ZoomEffect[] = [];
  for (const zoom of zooms) {
    const previous = kept[kept.length - 1];
    if (previous !== undefined && zoom.startMs < previous.endMs) {
      if (zoom.startMs - previous.startMs < MIN_ZOOM_SPACING_MS) continue;
      kept[kept.length - 1] = { ...previous, endMs: zoom.startMs };
    }
    kept.push(zoom);
    if (kept.length === MAX_SMART_FOCUS_ZOOMS) break;
  }
  return kept;
}
