import { video_bitrate } from '../formats/bitrates';
import { codec_strings } from '../formats/codec_strings';
import { audio_bitrate, video_codecs_for, type AudioCodec, type ExportFormat, type QualityLevel, type VideoCodec } from '../formats/export_formats';
import { cannot_encode_audio, cannot_encode_video, NO_WEBCODECS_ENCODER } from './export_texts';

/** The encoders' support checks; the web view's own unless a test hands in others. */
export interface EncoderProbe {
  readonly video?: (config: VideoEncoderConfig) => Promise<{ supported?: boolean; config?: VideoEncoderConfig }>;
  readonly audio?: (config: AudioEncoderConfig) => Promise<{ supported?: boolean; config?: AudioEncoderConfig }>;
}

export function web_view_encoder_probe(scope: typeof globalThis = globalThis): EncoderProbe {
  const video = scope.VideoEncoder as typeof VideoEncoder | undefined;
  const audio = scope.AudioEncoder as typeof AudioEncoder | undefined;
  return {
    ...(video !== undefined ? { video: (config: VideoEncoderConfig) => video.isConfigSupported(config) } : {}),
    ...(audio !== undefined ? { audio: (config: AudioEncoderConfig) => audio.isConfigSupported(config) } : {}),
  };
}

/** Whether this web view can encode directly: the encoder and frame interfaces in a secure context. */
export function has_direct_encoding(scope: typeof globalThis = globalThis): boolean {
  return typeof scope.VideoEncoder === 'function' && typeof scope.VideoFrame === 'function' && scope.isSecureContext === true;
}

export interface ChosenVideo {
  readonly codec: VideoCodec;
  readonly config: VideoEncoderConfig;
}

export interface ChosenAudio {
  readonly codec: AudioCodec;
  readonly config: AudioEncoderConfig;
}

export type Choice<T> = { readonly ok: true; readonly value: T } | { readonly ok: false; readonly reason: string };

/** The first video configuration the encoder takes: each codec, each string, full then minimal. */
export async function choose_video_encoder(
  probe: EncoderProbe,
  format: ExportFormat,
  options: { readonly width: number; readonly height: number; readonly fps: number; readonly quality: QualityLevel; readonly preferHevc: boolean },
): Promise<Choice<ChosenVideo>> {
  if (probe.video === undefined) return { ok: false, reason: NO_WEBCODECS_ENCODER };
  const { width, height, fps } = options;
  for (const codec of video_codecs_for(format, options.preferHevc)) {
    const bitrate = video_bitrate({ width, height }, fps, codec, options.quality);
    const bitstream = codec === 'avc' ? { avc: { format: 'avc' as const } } : codec === 'hevc' ? { hevc: { format: 'hevc' } } : {};
    for (const codecString of codec_strings(codec, width, height, fps)) {
      const minimal = { codec: codecString, width, height, bitrate, framerate: fps, ...bitstream } as VideoEncoderConfig;
      const full = { ...minimal, latencyMode: 'quality', bitrateMode: 'variable', hardwareAcceleration: 'no-preference' } as VideoEncoderConfig;
      for (const config of [full, minimal]) {
        try {
          const answer = await probe.video(config);
          if (answer.supported === true) return { ok: true, value: { codec, config: answer.config ?? config } };
        } catch {
          // A configuration the encoder cannot even parse is one it does not support.
        }
      }
    }
  }
  return { ok: false, reason: cannot_encode_video(format.label, width, height) };
}

/** The first audio codec of the format the encoder takes, at 48 kHz in two channels. */
export async function choose_audio_encoder(probe: EncoderProbe, format: ExportFormat, quality: QualityLevel): Promise<Choice<ChosenAudio>> {
  for (const codec of format.audioCodecs) {
    if (probe.audio === undefined) break;
    const config: AudioEncoderConfig = { codec: codec === 'aac' ? 'mp4a.40.2' : 'opus', sampleRate: 48_000, numberOfChannels: 2, bitrate: audio_bitrate(quality, codec) };
    try {
      const answer = await probe.audio(config);
      if (answer.supported === true) return { ok: true, value: { codec, config: answer.config ?? config } };
    } catch {
      // As above: not supported.
    }
  }
  return { ok: false, reason: cannot_encode_audio(format.label) };
}
