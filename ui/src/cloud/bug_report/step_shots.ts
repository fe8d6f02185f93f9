// The screenshots of a report's steps: which steps still need one, and the ring drawn on a click.
import type { ReportStep } from './report_page_model';

export const RING_STROKE = '#2563eb';
export const RING_FILL = 'rgba(37,99,235,0.18)';
export const SHOT_QUALITY = 0.9;
export const SHOT_FILE_NAME = 'step.jpg';

/** The ring around a click at a point given in fractions of the picture: its centre, radius and line width in pixels. */
export function click_ring(width: number, height: number, click: { readonly x: number; readonly y: number }) {
  const radius = Math.max(14, Math.round(0.025 * Math.min(width, height)));
  return { x: click.x * width, y: click.y * height, radius, lineWidth: Math.max(3, radius / 4) };
}

/** What marks one grab of one step, so that a failed one is not tried again at the same time. */
export const shot_key = (index: number, atMs: number) => `${index}@${atMs}`;

/** The steps with a screenshot time and no stored screenshot that were not tried at that time yet. */
export function steps_needing_shots(steps: readonly ReportStep[], tried: ReadonlySet<string>): readonly { readonly index: number; readonly step: ReportStep; readonly atMs: number }[] {
  return steps.flatMap((step, index) => (step.screenshotAtMs === null || step.screenshotStorageId !== null || tried.has(shot_key(index, step.screenshotAtMs)) ? [] : [{ index, step, atMs: step.screenshotAtMs }]));
}
