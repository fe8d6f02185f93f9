import { recording_bitrate, RECORDING_AUDIO_BITRATE } from '../formats/bitrates';
import { format_of_mime_type, type ExportFormatId, type ExportResolution } from '../formats/export_formats';
import { recording_frame_rate } from '../formats/frame_rate';
import { export_output_size } from '../formats/output_fit';
import type { JobFormat } from './export_jobs';

// The export page of a build without direct encoding: every file is recorded in real time, so
// the only choices are the size and whether each shape also gets a GIF.

export type PlainResolution = Extract<ExportResolution, 'native' | '1080p' | '720p'>;

export const PLAIN_RESOLUTIONS: readonly { readonly value: PlainResolution; readonly label: string }[] = [
  { value: 'native', label: 'Full resolution' },
  { value: '1080p', label: '1080p' },
  { value: '720p', label: '720p' },
];

export const ALSO_GIF = 'Also make an animated GIF of each shape';

/** The plain choice a stored resolution stands for: 4K is the full resolution of a 4K recording. */
export function plain_resolution(resolution: ExportResolution): PlainResolution {
  return resolution === '2160p' ? 'native' : resolution;
}

/** The format a real-time recording of this type is saved as. */
export function recorded_format(mimeType: string | null): ExportFormatId {
  return mimeType === null ? 'webm' : format_of_mime_type(mimeType).id === 'webm' ? 'webm' : 'mp4';
}

/**
 * The formats a run makes: the chosen ones with direct encoding; else the one the recorder
 * records, and GIFs when asked for.
 */
export function run_formats(chosen: readonly JobFormat[], direct: boolean, recorded: ExportFormatId): JobFormat[] {
  if (direct) return [...chosen];
  return chosen.includes('gif') ? [recorded, 'gif'] : [recorded];
}

/** About how large one real-time recording of the edit will be, at the recorder's own bitrates. */
export function recording_size_estimate(options: {
  readonly resolution: PlainResolution;
  readonly mimeType: string;
  readonly durationMs: number;
  readonly sourceWidth: number;
  readonly sourceHeight: number;
  readonly hasAudio: boolean;
}): number {
  const { width, height } = export_output_size({ resolution: options.resolution, aspect: null, sourceWidth: options.sourceWidth, sourceHeight: options.sourceHeight });
  const fps = recording_frame_rate(undefined);
  const bits = recording_bitrate(width, height, fps, options.mimeType) + (options.hasAudio ? RECORDING_AUDIO_BITRATE : 0);
  return Math.round(((bits * Math.max(0, options.durationMs)) / 1000 / 8) * 1.01);
}
