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
}

export interface SizeEstimate {
  readonly bytes: number;
  readonly width: number;
  readonly height: number;
  readonly fps: number;
  readonly codec: VideoCodec;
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
  const video = video_bitrate({ width, height }, fps, codec, quality);
  const audio = source.hasAudio ? audio_bitrate(quality, format.id === 'webm' ? 'opus' : 'aac') : 0;
  const bytes = Math.round((((video + audio) * Math.max(0, source.durationMs)) / 1000 / 8) * 1.01);
  return { bytes, width, height, fps, codec };
}
