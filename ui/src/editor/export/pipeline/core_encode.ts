import { audio_bitrate, type ExportFormat, type QualityLevel } from '../formats/export_formats';
import { video_bitrate } from '../formats/bitrates';
import { codec_strings } from '../formats/codec_strings';
import type { ScheduledFrame } from '../frame_schedule';
import type { CoreFrame } from './composed_frames';
import type { CoreEncoding } from './core_encoding_types';
import type { ProgressRecord } from './direct_encode';
import type { ExportSound } from './export_sound';

export interface CoreEncodeJob {
  readonly core: CoreEncoding;
  readonly format: ExportFormat;
  readonly quality: QualityLevel;
  readonly width: number;
  readonly height: number;
  readonly fps: number;
  readonly frames: readonly ScheduledFrame[];
  readonly totalMs: number;
  readonly sound: ExportSound | null;
  /** One for each frame of the schedule, in order; the encoding's id given, once it has begun. */
  readonly pictures: (id: string) => AsyncIterable<CoreFrame>;
  readonly signal: AbortSignal | undefined;
  readonly onProgress?: (progress: ProgressRecord) => void;
}

// Frames on their way to the core at once: enough to keep the connection and the encoder busy
// while the next frames draw, few enough that memory stays a few frames' pixels.
const FRAMES_IN_FLIGHT = 4;
const SOUND_LEAD_US = 500_000;

/** Whether the core's encoder composes frames itself from the recording, layers and overlays. */
export function core_composes(core: CoreEncoding): core is Required<CoreEncoding> {
  return core.openRecording !== undefined && core.layer !== undefined && core.overlay !== undefined && core.composedFrame !== undefined;
}

/** The codec strings a file the core writes carries, as the web view's encoders would name them. */
export function core_codecs(format: ExportFormat, width: number, height: number, fps: number): { video: string; audio: string } {
  const webm = format.id === 'webm';
  return { video: codec_strings(webm ? 'vp9' : 'avc', width, height, fps)[0]!, audio: webm ? 'opus' : 'mp4a.40.2' };
}

function interleaved(planes: readonly Float32Array[]): Float32Array<ArrayBuffer> {
  const frames = planes[0]!.length;
  const samples = new Float32Array(frames * 2);
  const left = planes[0]!;
  const right = planes[1] ?? left;
  for (let i = 0; i < frames; i += 1) {
    samples[2 * i] = left[i]!;
    samples[2 * i + 1] = right[i]!;
  }
  return samples;
}

/**
 * Has the core encode every frame of the schedule, drawn or composed, with the sound into one
 * file of the format. The core is told to drop the file when anything fails or is cancelled.
 */
export async function encode_in_core(job: CoreEncodeJob): Promise<Blob> {
  const { core } = job;
  const webm = job.format.id === 'webm';
  const id = await core.begin({
    format: job.format.id,
    width: job.width,
    height: job.height,
    fps: job.fps,
    videoBitrate: video_bitrate({ width: job.width, height: job.height }, job.fps, webm ? 'vp9' : 'avc', job.quality),
    audioBitrate: job.sound !== null ? audio_bitrate(job.quality, webm ? 'opus' : 'aac') : 0,
  });
  const sending = new Set<Promise<void>>();
  let failure: unknown = null;
  const send = (work: Promise<unknown>) => {
    const tracked: Promise<void> = work.then(
      () => {
        sending.delete(tracked);
      },
      (error: unknown) => {
        failure ??= error;
        sending.delete(tracked);
      },
    );
    sending.add(tracked);
  };
  const raise = () => {
    if (failure !== null) throw failure;
  };
  const sound = job.sound?.chunks() ?? null;
  let soundAheadUs = 0;
  let chunkIndex = 0;
  const feed_sound = (untilUs: number) => {
    while (sound !== null && soundAheadUs < untilUs) {
      const next = sound.next();
      if (next.done === true) return;
      const samples = interleaved(next.value.planes);
      soundAheadUs = ((next.value.offset + next.value.planes[0]!.length) * 1_000_000) / 48_000;
      send(core.audio(id, chunkIndex, samples));
      chunkIndex += 1;
    }
  };
  try {
    const total = job.frames.length;
    let index = 0;
    for await (const picture of job.pictures(id)) {
      const frame = job.frames[index]!;
      index += 1;
      raise();
      feed_sound(frame.timestampUs + SOUND_LEAD_US);
      if ('pixels' in picture) {
        send(core.frame(id, frame.index, frame.isKeyFrame, picture.pixels));
      } else {
        // The layer is in the core before any frame that lies on it.
        if (picture.layer !== null) await core.layer!(id, picture.layer.index, picture.layer.yuv);
        if (picture.overlay !== null) await core.overlay!(id, picture.overlay.index, picture.overlay.pixels);
        if (picture.cameraShadow !== null) await core.overlay!(id, picture.cameraShadow.index, picture.cameraShadow.pixels, 'camera-shadow');
        send(core.composedFrame!(id, frame.index, frame.isKeyFrame, picture.composed));
      }
      while (sending.size >= FRAMES_IN_FLIGHT && failure === null) await Promise.race(sending);
      job.onProgress?.({ progress: Math.min(0.99, (frame.index + 1) / total), sourceTimeMs: frame.sourceTimeMs, renderedMs: frame.finishedTimeMs, totalMs: job.totalMs });
    }
    feed_sound(Number.POSITIVE_INFINITY);
    await Promise.all(sending);
    raise();
  } catch (error) {
    await core.cancel(id).catch(() => undefined);
    throw error;
  }
  const bytes = await core.finish(id);
  job.onProgress?.({ progress: 1, sourceTimeMs: job.frames[job.frames.length - 1]?.sourceTimeMs ?? 0, renderedMs: job.totalMs, totalMs: job.totalMs });
  return new Blob([bytes], { type: job.format.mimeType });
}

export type { CoreEncoding } from './core_encoding_types';
