import { check_canceled } from './cancellation';
import type { RangeRead } from './ranged_reader';
import type { CodedSample, VideoTrack } from './video_track';

/** The frames of a recording in order, decoded ahead rather than seeked one by one. */
export interface FrameFeed {
  /** The frame showing at `sourceMs` (the last one starting at or before it); valid until the next call. */
  frame_at(sourceMs: number): Promise<VideoFrame>;
  close(): void;
}

const READ_WINDOW_BYTES = 4 * 1024 * 1024;
const MAX_QUEUED_CHUNKS = 8;
// Pictures decoded ahead of the one asked for, so the decoder works while the caller draws and
// encodes; few, as each holds a whole decoded picture.
const DECODED_AHEAD = 3;
// Pictures a decoder may hold back to put them in presentation order.
const REORDER_WINDOW = 16;
export const DECODE_FAILED = 'The recording could not be decoded frame by frame.';

/** Index of the last sync sample at or before decode position `index`. */
export function sync_before(samples: readonly CodedSample[], index: number): number {
  for (let at = Math.min(index, samples.length - 1); at > 0; at -= 1) if (samples[at]!.isSync) return at;
  return 0;
}

/** For a presentation time, the decode position of the sample showing then (or the first one). */
export function showing_lookup(samples: readonly CodedSample[]): (cts: number) => number {
  const order = samples.map((_, index) => index).sort((a, b) => samples[a]!.cts - samples[b]!.cts || a - b);
  return (cts) => {
    let low = 0;
    let high = order.length - 1;
    let found = 0;
    while (low <= high) {
      const middle = (low + high) >> 1;
      if (samples[order[middle]!]!.cts <= cts) {
        found = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    return order[found] ?? 0;
  };
}

/** Sample bytes read by windows of several megabytes rather than one request per picture. */
class SampleBytes {
  private window: { start: number; bytes: Uint8Array } | null = null;

  constructor(
    private readonly read: RangeRead,
    private readonly samples: readonly CodedSample[],
  ) {}

  /** The sample's bytes when the window read last holds them, without reading. */
  held(index: number): Uint8Array | null {
    const sample = this.samples[index]!;
    const window = this.window;
    if (window === null || sample.offset < window.start || sample.offset + sample.size > window.start + window.bytes.length) return null;
    return window.bytes.subarray(sample.offset - window.start, sample.offset - window.start + sample.size);
  }

  async of(index: number): Promise<Uint8Array> {
    const held = this.held(index);
    if (held !== null) return held;
    const sample = this.samples[index]!;
    let end = sample.offset + sample.size;
    for (let next = index + 1; next < this.samples.length; next += 1) {
      const following = this.samples[next]!;
      if (following.offset < sample.offset || following.offset + following.size - sample.offset > READ_WINDOW_BYTES) break;
      end = Math.max(end, following.offset + following.size);
    }
    const bytes = await this.read(sample.offset, end - sample.offset);
    if (bytes === null) throw new Error(DECODE_FAILED);
    this.window = { start: sample.offset, bytes };
    return this.held(index)!;
  }
}

/**
 * A decoder fed in decode order. A frame asked for ahead of the decoded ones is reached by
 * decoding on, from the sync sample before it when that lies further on (a cut); one asked for
 * behind starts again from its sync sample.
 */
export async function open_frame_feed(track: VideoTrack, read: RangeRead, signal: AbortSignal | undefined, scope: typeof globalThis = globalThis): Promise<FrameFeed> {
  const { samples, timescale } = track;
  const config: VideoDecoderConfig = {
    codec: track.codec,
    codedWidth: track.codedWidth,
    codedHeight: track.codedHeight,
    ...(track.description !== undefined ? { description: track.description } : {}),
    optimizeForLatency: false,
  };
  const support = await scope.VideoDecoder.isConfigSupported(config);
  if (support.supported !== true) throw new Error(DECODE_FAILED);
  const bytes = new SampleBytes(read, samples);
  const showing = showing_lookup(samples);
  // Frames out of the decoder, in presentation order, not yet handed out.
  const ready: VideoFrame[] = [];
  let failure: unknown = null;
  let wake: (() => void) | null = null;
  const notify = () => {
    wake?.();
    wake = null;
  };
  const decoder = new scope.VideoDecoder({
    output: (frame) => {
      ready.push(frame);
      notify();
    },
    error: (error) => {
      failure ??= error;
      notify();
    },
  });
  decoder.configure(config);
  let next = 0;
  let flushed = false;
  let shown: VideoFrame | null = null;

  const restart = (from: number) => {
    shown?.close();
    shown = null;
    for (const frame of ready.splice(0)) frame.close();
    decoder.reset();
    decoder.configure(config);
    next = from;
    flushed = false;
  };
  const decode = (data: Uint8Array) => {
    const sample = samples[next]!;
    decoder.decode(new scope.EncodedVideoChunk({ type: sample.isSync ? 'key' : 'delta', timestamp: Math.round((sample.cts * 1_000_000) / timescale), duration: Math.round((sample.duration * 1_000_000) / timescale), data }));
    next += 1;
  };
  const feed_one = async () => decode(await bytes.of(next));
  // Hands the decoder the next pictures whose bytes are already read, without waiting for it.
  const decode_ahead = () => {
    while (next < samples.length && decoder.decodeQueueSize < MAX_QUEUED_CHUNKS && ready.length < DECODED_AHEAD) {
      const data = bytes.held(next);
      if (data === null) return;
      decode(data);
    }
  };
  const hand_out = (frame: VideoFrame) => {
    decode_ahead();
    return frame;
  };
  // An output, an error, or 15 ms: the queue is looked at again either way.
  const wait_for_output = () =>
    new Promise<void>((resolve) => {
      wake = resolve;
      setTimeout(notify, 15);
    });

  return {
    frame_at: async (sourceMs) => {
      const target = Math.round((sourceMs / 1000) * 1_000_000);
      const wanted = showing((sourceMs / 1000) * timescale);
      const shownUs = shown?.timestamp ?? Number.NEGATIVE_INFINITY;
      if (target < shownUs) {
        restart(sync_before(samples, wanted));
      } else {
        const sync = sync_before(samples, wanted);
        // A sync sample past everything fed so far: the pictures between need no decoding.
        if (sync > next) {
          for (const frame of ready.splice(0)) frame.close();
          next = sync;
        }
      }
      const wantedUs = Math.round((samples[wanted]!.cts * 1_000_000) / timescale);
      while (true) {
        check_canceled(signal);
        if (failure !== null) throw new Error(DECODE_FAILED);
        // Decoders may give frames in decode order: take them by time, up to the one wanted.
        ready.sort((a, b) => a.timestamp - b.timestamp);
        while (ready.length > 0 && ready[0]!.timestamp <= wantedUs) {
          const frame = ready.shift()!;
          if (shown === null || frame.timestamp >= shown.timestamp) {
            shown?.close();
            shown = frame;
          } else {
            frame.close();
          }
        }
        if (shown !== null && shown.timestamp === wantedUs) return hand_out(shown);
        // A picture the decoder never gave: once well past it, the last one before it stands in.
        if (shown !== null && next > wanted + REORDER_WINDOW && ready.length > 0) return hand_out(shown);
        if (next < samples.length) {
          if (decoder.decodeQueueSize >= MAX_QUEUED_CHUNKS) await wait_for_output();
          else await feed_one();
        } else if (!flushed) {
          flushed = true;
          await decoder.flush();
        } else {
          if (shown === null && ready.length > 0) shown = ready.shift()!;
          if (shown !== null) return shown;
          throw new Error(DECODE_FAILED);
        }
      }
    },
    close: () => {
      shown?.close();
      shown = null;
      for (const frame of ready.splice(0)) frame.close();
      if (decoder.state !== 'closed') decoder.close();
    },
  };
}
