import { output_size } from '../../../edit_model/look/output_aspect';
import type { OutputAspect } from '../../../edit_model/state/edit_state_types';
import type { ExportResolution } from './export_formats';

const BOUNDS: Readonly<Record<ExportResolution, readonly [number, number]>> = {
  native: [7680, 4320],
  '2160p': [3840, 2160],
  '1080p': [1920, 1080],
  '720p': [1280, 720],
};

function even_side(value: number): number {
  return Math.max(2, Math.floor(Math.round(value) / 2) * 2);
}

/** A source size fitted into a resolution's bounds; `native` never enlarges. Sides are even. */
export function fit_resolution(resolution: ExportResolution, width: number, height: number): { width: number; height: number } {
  const [boundWidth, boundHeight] = BOUNDS[resolution];
  let scale = Math.min(boundWidth / width, boundHeight / height);
  if (resolution === 'native') scale = Math.min(1, scale);
  return { width: even_side(width * scale), height: even_side(height * scale) };
}

/** The output size of an export: explicit sides fitted like `native`, else the aspect presets, else the resolution. */
export function export_output_size(options: {
  readonly resolution: ExportResolution;
  readonly aspect: OutputAspect | null | undefined;
  readonly sourceWidth: number;
  readonly sourceHeight: number;
  readonly width?: number;
  readonly height?: number;
}): { width: number; height: number } {
  if (options.width !== undefined && options.height !== undefined) return fit_resolution('native', options.width, options.height);
  if (options.aspect !== null && options.aspect !== undefined) {
    return { ...output_size(options.resolution, options.aspect, options.sourceWidth, options.sourceHeight) };
  }
  return fit_resolution(options.resolution, options.sourceWidth, options.sourceHeight);
}
