import { Muxer as Mp4Muxer, StreamTarget as Mp4Target } from 'mp4-muxer';
import { Muxer as WebmMuxer, StreamTarget as WebmTarget } from 'webm-muxer';
import { ExportFileWriter } from '../container/file_writer';
import { aac_priming_edit, mp4_header_length, QUICKTIME_HEADER_FAILED, write_quicktime_brand } from '../container/mp4_fixups';
import type { ExportFormat } from '../formats/export_formats';
import type { ScheduledFrame } from '../frame_schedule';
import { check_canceled } from './cancellation';
import type { ChosenAudio, ChosenVideo } from './encoder_choice';
import type { ExportSound } from './export_sound';

const CHUNK_BYTES = 4 * 1024 * 1024;
const MAX_QUEUED_FRAMES = 6;
const MAX_QUEUED_AUDIO = 24;
const SOUND_LEAD_US = 500_000;
const AUDIO_FRAMES_PER_PACKET = 960;
// AAC LC at 48 kHz in two channels: the decoder configuration the encoders' own descriptions
// sometimes get wrong.
const AAC_DESCRIPTION = new Uint8Array([0x11, 0x90]);

export interface ProgressRecord {
  readonly progress: number;
  readonly sourceTimeMs: number;
  readonly renderedMs: number;
  readonly totalMs: number;
}

/** A frame being drawn: its finished picture, which the encoder closes once encoded. */
export interface FrameInProgress {
  readonly finished: Promise<VideoFrame>;
}

export interface DirectEncodeJob {
  readonly format: ExportFormat;
  readonly width: number;
  readonly height: number;
  readonly fps: number;
  readonly frames: readonly ScheduledFrame[];
  readonly totalMs: number;
  readonly video: ChosenVideo;
  readonly audio: ChosenAudio | null;
  readonly sound: ExportSound | null;
  /**
   * Brings every source to the frame's time and starts drawing it; resolves once the next frame
   * may be started. Called in schedule order.
   */
  readonly startFrame: (frame: ScheduledFrame) => Promise<FrameInProgress>;
  /** How many frames may be drawing at once. */
  readonly ahead: number;
  readonly signal: AbortSignal | undefined;
  readonly onProgress?: (progress: ProgressRecord) => void;
}

interface MuxerLike {
  addVideoChunk(chunk: EncodedVideoChunk, meta?: EncodedVideoChunkMetadata): void;
  addAudioChunk(chunk: EncodedAudioChunk, meta?: EncodedAudioChunkMetadata): void;
  finalize(): void;
}

function create_muxer(job: DirectEncodeJob, writer: ExportFileWriter, soundFrames: number): MuxerLike {
  const onData = (data: Uint8Array, position: number) => writer.write(data, position);
  const hasSound = job.audio !== null && job.sound !== null;
  if (job.format.id === 'webm') {
    return new WebmMuxer({
      target: new WebmTarget({ onData, chunked: true, chunkSize: CHUNK_BYTES }),
      video: { codec: 'V_VP9', width: job.width, height: job.height, frameRate: job.fps },
      ...(hasSound ? { audio: { codec: 'A_OPUS', numberOfChannels: 2, sampleRate: 48_000 } } : {}),
      firstTimestampBehavior: 'permissive',
    }) as MuxerLike;
  }
  return new Mp4Muxer({
    target: new Mp4Target({ onData, chunked: true, chunkSize: CHUNK_BYTES }),
    video: { codec: job.video.codec, width: job.width, height: job.height, frameRate: job.fps },
    ...(hasSound ? { audio: { codec: job.audio!.codec, numberOfChannels: 2, sampleRate: 48_000 } } : {}),
    fastStart: { expectedVideoChunks: job.frames.length + 8, expectedAudioChunks: Math.ceil(soundFrames / AUDIO_FRAMES_PER_PACKET) + 64 },
    firstTimestampBehavior: 'cross-track-offset',
  }) as MuxerLike;
}

function audio_data(planes: readonly Float32Array[], offset: number): AudioData {
  const frames = planes[0]!.length;
  const data = new Float32Array(frames * planes.length);
  planes.forEach((plane, channel) => data.set(plane, channel * frames));
  return new AudioData({ format: 'f32-planar', sampleRate: 48_000, numberOfChannels: planes.length, numberOfFrames: frames, timestamp: Math.round((offset * 1_000_000) / 48_000), data });
}

/** Waits until `ready` holds, looking again on each encoder dequeue and at least every 15 ms. */
function until(ready: () => boolean, encoders: readonly (VideoEncoder | AudioEncoder | null)[]): Promise<void> {
  if (ready()) return Promise.resolve();
  return new Promise((resolve) => {
    const check = () => {
      if (!ready()) return;
      clearInterval(timer);
      for (const encoder of encoders) encoder?.removeEventListener('dequeue', check);
      resolve();
    };
    const timer = setInterval(check, 15);
    for (const encoder of encoders) encoder?.addEventListener('dequeue', check);
  });
}

/** Encodes every frame of the schedule and the sound into one file of the format. */
export async function encode_direct(job: DirectEncodeJob): Promise<Blob> {
  const writer = new ExportFileWriter();
  const soundFrames = job.sound?.frames ?? 0;
  const muxer = create_muxer(job, writer, soundFrames);
  let failure: unknown = null;
  const remember = (error: unknown) => {
    failure ??= error;
  };
  const raise = () => {
    if (failure !== null) throw failure;
  };
  const videoEncoder = new VideoEncoder({
    output: (chunk, meta) => {
      try {
        muxer.addVideoChunk(chunk, meta);
      } catch (error) {
        remember(error);
      }
    },
    error: remember,
  });
  const isAac = job.audio?.codec === 'aac';
  const audioEncoder =
    job.audio !== null && job.sound !== null
      ? new AudioEncoder({
          output: (chunk, meta) => {
            try {
              const fixed = isAac && meta?.decoderConfig !== undefined ? { ...meta, decoderConfig: { ...meta.decoderConfig, description: AAC_DESCRIPTION } } : meta;
              muxer.addAudioChunk(chunk, fixed);
            } catch (error) {
              remember(error);
            }
          },
          error: remember,
        })
      : null;
  const drawing: FrameInProgress[] = [];
  try {
    videoEncoder.configure(job.video.config);
    if (audioEncoder !== null) audioEncoder.configure(job.audio!.config);
    const sound = audioEncoder !== null ? job.sound!.chunks() : null;
    let soundAheadUs = 0;
    let soundDone = sound === null;
    const feed_sound = (untilUs: number) => {
      while (!soundDone && soundAheadUs < untilUs) {
        const next = sound!.next();
        if (next.done === true) {
          soundDone = true;
          return;
        }
        const data = audio_data(next.value.planes, next.value.offset);
        audioEncoder!.encode(data);
        soundAheadUs = data.timestamp + (data.duration ?? 0);
        data.close();
      }
    };

    const total = job.frames.length;
    let started = 0;
    for (const frame of job.frames) {
      check_canceled(job.signal);
      raise();
      // The next frames start drawing while this one finishes, in schedule order.
      while (started < total && drawing.length < Math.max(1, job.ahead)) {
        const next = await job.startFrame(job.frames[started]!);
        // A frame that fails is reported when its turn comes, not while others are ahead of it.
        next.finished.catch(() => undefined);
        drawing.push(next);
        started += 1;
      }
      const videoFrame = await drawing.shift()!.finished;
      try {
        videoEncoder.encode(videoFrame, { keyFrame: frame.isKeyFrame });
      } finally {
        videoFrame.close();
      }
      feed_sound(frame.timestampUs + SOUND_LEAD_US);
      await until(
        () => failure !== null || (videoEncoder.encodeQueueSize <= MAX_QUEUED_FRAMES && (audioEncoder === null || audioEncoder.encodeQueueSize <= MAX_QUEUED_AUDIO)),
        [videoEncoder, audioEncoder],
      );
      job.onProgress?.({ progress: Math.min(0.99, (frame.index + 1) / total), sourceTimeMs: frame.sourceTimeMs, renderedMs: frame.finishedTimeMs, totalMs: job.totalMs });
    }
    feed_sound(Number.POSITIVE_INFINITY);
    await videoEncoder.flush();
    if (audioEncoder !== null) await audioEncoder.flush();
    raise();
    muxer.finalize();
    raise();
  } finally {
    // Frames still drawing when the export stops are let go as they finish.
    for (const left of drawing.splice(0)) left.finished.then((unused) => unused.close(), () => undefined);
    if (videoEncoder.state !== 'closed') videoEncoder.close();
    if (audioEncoder !== null && audioEncoder.state !== 'closed') audioEncoder.close();
  }

  if (job.format.id !== 'webm' && isAac) {
    const length = mp4_header_length((position, count) => writer.read(position, count));
    const header = length !== null ? writer.read(0, length) : null;
    const edited = header !== null ? aac_priming_edit(header) : null;
    if (edited !== null) writer.write(edited, 0);
  }
  if (job.format.id === 'mov') {
    const first = writer.read(0, 32);
    if (first === null || !write_quicktime_brand(first)) throw new Error(QUICKTIME_HEADER_FAILED);
    writer.write(first, 0);
  }
  job.onProgress?.({ progress: 1, sourceTimeMs: job.frames[job.frames.length - 1]?.sourceTimeMs ?? 0, renderedMs: job.totalMs, totalMs: job.totalMs });
  return writer.to_blob(job.format.mimeType);
}
