import { EXPORT_FORMATS } from '../formats/export_formats';
import { export_output_size } from '../formats/output_fit';
import { estimate_export_size, estimate_gif_size, type SizeEstimate } from '../formats/size_estimate';
import { gif_size } from '../../../render/gif/gif_settings';
import type { JobFormat } from './export_jobs';
import type { ExportSettings } from './export_settings';
import { plain_resolution, recording_size_estimate } from './plain_export';

export interface RunEstimate {
  /** All video files of the run together; GIFs are not counted. */
  readonly bytes: number;
  readonly videoFiles: number;
  /** The first format's file, for its size, frame rate and codec; null without direct encoding. */
  readonly first: SizeEstimate | null;
  /** All GIFs of the run together; null without GIFs or without the recording's size. */
  readonly gifBytes: number | null;
}

const WIDE_GIF = 1280;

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
  /** The recording's file size and length, which say how much moves on screen. */
  readonly sourceBytes?: number | null;
  readonly sourceDurationMs?: number;
  readonly gif?: { readonly maxWidth: number; readonly fps: number };
}): RunEstimate {
  const videos = options.formats.filter((format) => format !== 'gif');
  const source = {
    durationMs: options.durationMs,
    aspect: null,
    sourceWidth: options.sourceWidth,
    sourceHeight: options.sourceHeight,
    hasAudio: options.hasAudio,
    ...(options.sourceBytes != null && options.sourceDurationMs !== undefined ? { sourceBytes: options.sourceBytes, sourceDurationMs: options.sourceDurationMs } : {}),
  };
  const gifBytes = gif_estimate(options, source);
  if (options.recordedType !== null) {
    const one = recording_size_estimate({ ...source, resolution: plain_resolution(options.settings.resolution), mimeType: options.recordedType });
    return { bytes: one * videos.length * options.copies, videoFiles: videos.length * options.copies, first: null, gifBytes };
  }
  const estimates = videos.map((id) => estimate_export_size(options.settings, EXPORT_FORMATS[id], source));
  const bytes = estimates.reduce((sum, estimate) => sum + estimate.bytes, 0) * options.copies;
  return { bytes, videoFiles: videos.length * options.copies, first: estimates[0] ?? null, gifBytes };
}

/** The GIFs of the run, each rendered as the GIF jobs render them (720p, or 1080p for wide GIFs) and made at the GIF width. */
function gif_estimate(options: Parameters<typeof run_estimate>[0], source: Parameters<typeof estimate_gif_size>[1]): number | null {
  if (options.gif === undefined || !options.formats.includes('gif')) return null;
  const rendered = export_output_size({ resolution: options.gif.maxWidth <= WIDE_GIF ? '720p' : '1080p', aspect: null, sourceWidth: options.sourceWidth, sourceHeight: options.sourceHeight });
  const one = estimate_gif_size({ ...gif_size(rendered.width, rendered.height, options.gif.maxWidth), fps: options.gif.fps }, source);
  return one === null ? null : one * options.copies;
}
