import { EXPORT_FORMAT_IDS, FRAME_RATE_SETTINGS, QUALITY_IDS, RESOLUTION_IDS, type ExportQuality, type ExportResolution, type FrameRateSetting } from '../formats/export_formats';
import type { JobFormat, ShapeId } from './export_jobs';
import { SHAPE_IDS } from './export_jobs';

export const EXPORT_SETTINGS_KEY = 'vantorix.export-settings.v1';

export interface ExportSettings {
  readonly formats: readonly JobFormat[];
  readonly resolution: ExportResolution;
  readonly frameRate: FrameRateSetting;
  readonly quality: ExportQuality;
  readonly preferHevc: boolean;
}

export const DEFAULT_EXPORT_SETTINGS: ExportSettings = { formats: ['mp4'], resolution: 'native', frameRate: 'source', quality: 'high', preferHevc: false };

function record_of(value: unknown): Record<string, unknown> | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

function formats_of(value: unknown, withGif: boolean): JobFormat[] | undefined {
  if (!Array.isArray(value)) return undefined;
  const allowed: readonly string[] = withGif ? [...EXPORT_FORMAT_IDS, 'gif'] : EXPORT_FORMAT_IDS;
  const formats = [...new Set(value.filter((entry): entry is JobFormat => typeof entry === 'string' && allowed.includes(entry)))];
  return formats.length > 0 ? formats : undefined;
}

/** Each value of a stored settings object that is valid, over the given settings. */
function apply(base: ExportSettings, stored: Record<string, unknown>, withGif: boolean): ExportSettings {
  const formats = formats_of(stored.formats, withGif);
  return {
    formats: formats ?? base.formats,
    resolution: (RESOLUTION_IDS as readonly unknown[]).includes(stored.resolution) ? (stored.resolution as ExportResolution) : base.resolution,
    frameRate: (FRAME_RATE_SETTINGS as readonly unknown[]).includes(stored.frameRate) ? (stored.frameRate as FrameRateSetting) : base.frameRate,
    quality: (QUALITY_IDS as readonly unknown[]).includes(stored.quality) ? (stored.quality as ExportQuality) : base.quality,
    preferHevc: typeof stored.preferHevc === 'boolean' ? stored.preferHevc : base.preferHevc,
  };
}

/** The settings kept in local storage (without the resolution, which the version keeps). */
export function read_stored_export_settings(text: string | null): ExportSettings {
  let value: unknown = null;
  try {
    value = text === null ? null : JSON.parse(text);
  } catch {
    value = null;
  }
  const stored = record_of(value);
  if (stored === null) return DEFAULT_EXPORT_SETTINGS;
  const { resolution: _ignored, ...rest } = stored;
  return apply(DEFAULT_EXPORT_SETTINGS, rest, false);
}

export function stored_export_settings(settings: ExportSettings): string {
  const { formats, frameRate, quality, preferHevc } = settings;
  return JSON.stringify({ formats: formats.filter((format) => format !== 'gif'), frameRate, quality, preferHevc });
}

/** The version's own export settings over the stored ones; its shapes when the page brought none. */
export function apply_version_settings(base: ExportSettings, value: unknown): { settings: ExportSettings; shapes: ShapeId[] | null } {
  const stored = record_of(value);
  if (stored === null) return { settings: base, shapes: null };
  const shapes = Array.isArray(stored.shapes) ? stored.shapes.filter((entry): entry is ShapeId => (SHAPE_IDS as readonly unknown[]).includes(entry)) : [];
  return { settings: apply(base, stored, true), shapes: shapes.length > 0 ? shapes : null };
}
