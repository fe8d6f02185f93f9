import { EXPORT_FORMAT_IDS, EXPORT_FORMATS, QUALITY_LEVELS, type ExportFormatId } from '../formats/export_formats';
import { core_codecs } from './core_encode';
import { choose_audio_encoder, choose_video_encoder, type EncoderProbe } from './encoder_choice';

export type FormatProbe =
  | { readonly supported: false; readonly reason: string }
  | { readonly supported: true; readonly videoCodec: string; readonly audioCodec: string };

export interface FormatProbeResult {
  readonly formats: Readonly<Record<ExportFormatId, FormatProbe>>;
  readonly hevcInMov: boolean;
}

/** What each format can be encoded with here, with sound, at a size and rate (1920 × 1080 at 30 by default). */
export async function probe_export_formats(
  probe: EncoderProbe,
  size: { readonly width?: number; readonly height?: number; readonly fps?: number } = {},
): Promise<FormatProbeResult> {
  const options = { width: size.width ?? 1920, height: size.height ?? 1080, fps: size.fps ?? 30, quality: QUALITY_LEVELS.high };
  const formats = {} as Record<ExportFormatId, FormatProbe>;
  for (const id of EXPORT_FORMAT_IDS) {
    const format = EXPORT_FORMATS[id];
    const video = await choose_video_encoder(probe, format, { ...options, preferHevc: false });
    if (!video.ok) {
      formats[id] = { supported: false, reason: video.reason };
      continue;
    }
    const audio = await choose_audio_encoder(probe, format, options.quality);
    formats[id] = audio.ok
      ? { supported: true, videoCodec: video.value.config.codec, audioCodec: audio.value.config.codec }
      : { supported: false, reason: audio.reason };
  }
  const hevc = await choose_video_encoder(probe, { ...EXPORT_FORMATS.mov, videoCodecs: ['hevc'] }, { ...options, preferHevc: true });
  return { formats, hevcInMov: hevc.ok && hevc.value.codec === 'hevc' };
}

/** What the core encodes each format with (H.264 and AAC, or VP9 and Opus), at 1920 × 1080 and 30 fps. */
export function core_format_probe(): FormatProbeResult {
  const formats = {} as Record<ExportFormatId, FormatProbe>;
  for (const id of EXPORT_FORMAT_IDS) {
    const codecs = core_codecs(EXPORT_FORMATS[id], 1920, 1080, 30);
    formats[id] = { supported: true, videoCodec: codecs.video, audioCodec: codecs.audio };
  }
  return { formats, hevcInMov: false };
}
