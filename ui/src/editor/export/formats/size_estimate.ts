import type { OutputAspect } from '../../../edit_model/state/edit_state_types';
import { video_bitrate } from './bitrates';
import { audio_bitrate, quality_level, type ExportFormat, type ExportQuality, type ExportResolution, type FrameRateSetting, type VideoCodec } from './export_formats';
import { snap_frame_rate } from './frame_rate';
import { export_output_size } from './output_fit';

export interface EstimateSettings {
  readonly resolution: ExportResolution;
  readonly frameRate: FrameRateSetting;
  readonly quality: ExportQuality;
  readonly preferHevc: boolean;
}

export interface EstimateSource {
  readonly durationMs: number;
  readonly aspect?: OutputAspect | null;
  readonly sourceWidth?: number;
  readonly sourceHeight?: number;
  readonly sourceFps?: number;
  readonly videoCodec?: VideoCodec;
  readonly hasAudio: boolean;
  /**
   * The recording's own size and length: how many bits its pictures took tells how much moves on
   * screen, which decides the size far more than the bitrate allowed.
   */
  readonly sourceBytes?: number;
  readonly sourceDurationMs?: number;
}

export interface SizeEstimate {
  readonly bytes: number;
  readonly width: number;
  readonly height: number;
  readonly fps: number;
  readonly codec: VideoCodec;
}

// The sound the recorder writes beside the pictures, bit/s.
const RECORDED_AUDIO_BITRATE = 160_000;
const LEAST_SOURCE_BITRATE = 50_000;
// Bits an export takes for the bits its recording took for the same pictures, by codec: the
// recorder and the exporter use the same H.264 encoder at about the same quality.
const SOURCE_SHARE: Readonly<Record<VideoCodec, number>> = { avc: 0.95, hevc: 0.65, vp9: 1.05 };

/** The recording's video bitrate from its size and length; null without them. */
export function source_video_bitrate(source: Pick<EstimateSource, 'sourceBytes' | 'sourceDurationMs' | 'hasAudio'>): number | null {
  if (source.sourceBytes === undefined || source.sourceDurationMs === undefined || !(source.sourceBytes > 0) || !(source.sourceDurationMs > 0)) return null;
  const total = (source.sourceBytes * 8 * 1000) / source.sourceDurationMs;
  return Math.max(LEAST_SOURCE_BITRATE, total - (source.hasAudio ? RECORDED_AUDIO_BITRATE : 0));
}

/** The recording's bits scaled to another picture size and frame rate: fewer pixels and frames, fewer bits, not in proportion. */
function scaled_bitrate(bitrate: number, source: EstimateSource, width: number, height: number, fps: number): number {
  const pixels = (width * height) / ((source.sourceWidth ?? 1920) * (source.sourceHeight ?? 1080));
  return bitrate * pixels ** 0.75 * (fps / Math.max(1, source.sourceFps ?? 30)) ** 0.5;
}

/** About how large a file of this format will be. */
export function estimate_export_size(settings: EstimateSettings, format: ExportFormat, source: EstimateSource): SizeEstimate {
  const { width, height } = export_output_size({
    resolution: settings.resolution,
    aspect: source.aspect,
    sourceWidth: source.sourceWidth ?? 1920,
    sourceHeight: source.sourceHeight ?? 1080,
  });
  const fps =
    settings.frameRate === 'source'
      ? Math.max(30, source.sourceFps !== undefined ? snap_frame_rate(source.sourceFps) : 30)
      : Math.min(60, Math.max(15, settings.frameRate));
  const codec: VideoCodec = source.videoCodec ?? (format.id === 'webm' ? 'vp9' : format.id === 'mov' && settings.preferHevc ? 'hevc' : 'avc');
  const quality = quality_level(settings.quality);
  const allowed = video_bitrate({ width, height }, fps, codec, quality);
  const measured = source_video_bitrate(source);
  // The bitrate is what the encoder may spend at most; a recording shows what it needs.
  const video = measured === null ? allowed : Math.min(allowed, scaled_bitrate(measured, source, width, height, fps) * SOURCE_SHARE[codec]);
  const audio = source.hasAudio ? audio_bitrate(quality, format.id === 'webm' ? 'opus' : 'aac') : 0;
  const bytes = Math.round((((video + audio) * Math.max(0, source.durationMs)) / 1000 / 8) * 1.01);
  return { bytes, width, height, fps, codec };
}

// GIF bytes for the recording's video bytes over the same pixels and frames: a GIF's palette
// pictures and their changed pixels cost several times what a video's prediction does.
const GIF_SHARE = 5;

/** About how large a GIF of the edit will be, or null without the recording's size. */
export function estimate_gif_size(gif: { readonly width: number; readonly height: number; readonly fps: number }, source: EstimateSource): number | null {
  const measured = source_video_bitrate(source);
  if (measured === null) return null;
  const pixels = (gif.width * gif.height) / ((source.sourceWidth ?? 1920) * (source.sourceHeight ?? 1080));
  const frames = gif.fps / Math.max(1, source.sourceFps ?? 30);
  return Math.round(((measured * pixels * frames * GIF_SHARE * Math.max(0, source.durationMs)) / 1000 / 8));
}
