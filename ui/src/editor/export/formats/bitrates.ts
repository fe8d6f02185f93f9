import { limit } from '../../../edit_model/state/edit_values';
import type { QualityLevel, VideoCodec } from './export_formats';

const CODEC_FACTORS: Readonly<Record<VideoCodec, number>> = { avc: 0.2, hevc: 0.13, vp9: 0.17 };
const MAXIMUM_VIDEO_BITRATE = 80_000_000;

/** The video bitrate of a direct encoding, in bit/s. */
export function video_bitrate(
  size: { readonly width?: number; readonly height?: number },
  fps: number | undefined,
  codec: VideoCodec,
  quality: QualityLevel,
): number {
  const pixels = size.width !== undefined && size.height !== undefined ? size.width * size.height : 1280 * 720;
  const rate = limit(fps ?? 30, 15, 60);
  // Above 30 fps each extra frame differs less from the one before, so it costs less.
  const effective = rate <= 30 ? rate : 30 + (rate - 30) * 0.6;
  const wanted = pixels * effective * CODEC_FACTORS[codec] * quality.bitrateFactor;
  return Math.round(Math.min(MAXIMUM_VIDEO_BITRATE, Math.max(quality.minimumVideoBitrate, wanted)));
}

/** The video bitrate of a real-time recording of a canvas, in bit/s. */
export function recording_bitrate(width: number | undefined, height: number | undefined, fps: number | undefined, mimeType: string): number {
  const factor = /vp9/i.test(mimeType) ? 0.19 : 0.22;
  const pixels = (width ?? 1280) * (height ?? 720);
  return Math.round(limit(pixels * (fps ?? 30) * factor, 8_000_000, 48_000_000));
}

export const RECORDING_AUDIO_BITRATE = 160_000;
