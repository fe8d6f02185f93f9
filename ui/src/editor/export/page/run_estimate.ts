import { EXPORT_FORMATS } from '../formats/export_formats';
import { estimate_export_size, type SizeEstimate } from '../formats/size_estimate';
import type { JobFormat } from './export_jobs';
import type { ExportSettings } from './export_settings';
import { plain_resolution, recording_size_estimate } from './plain_export';

export interface RunEstimate {
  /** All video files of the run together; GIFs are not counted. */
  readonly bytes: number;
  readonly videoFiles: number;
  /** The first format's file, for its size, frame rate and codec; null without direct encoding. */
  readonly first: SizeEstimate | null;
}

/**
 * About how much a run makes: each format's file once per shape and version, by the direct
 * encoder's bitrates, or by the recorder's where every file is recorded in real time.
 */
export function run_estimate(options: {
  readonly settings: ExportSettings;
  readonly formats: readonly JobFormat[];
  readonly copies: number;
  readonly durationMs: number;
  readonly sourceWidth: number;
  readonly sourceHeight: number;
  readonly hasAudio: boolean;
  /** The recorder's type where every file is recorded in real time; null with direct encoding. */
  readonly recordedType: string | null;
}): RunEstimate {
  const videos = options.formats.filter((format) => format !== 'gif');
  const source = { durationMs: options.durationMs, aspect: null, sourceWidth: options.sourceWidth, sourceHeight: options.sourceHeight, hasAudio: options.hasAudio };
  if (options.recordedType !== null) {
    const one = recording_size_estimate({ ...source, resolution: plain_resolution(options.settings.resolution), mimeType: options.recordedType });
    return { bytes: one * videos.length * options.copies, videoFiles: videos.length * options.copies, first: null };
  }
  const estimates = videos.map((id) => estimate_export_size(options.settings, EXPORT_FORMATS[id], source));
  const bytes = estimates.reduce((sum, estimate) => sum + estimate.bytes, 0) * options.copies;
  return { bytes, videoFiles: videos.length * options.copies, first: estimates[0] ?? null };
}
