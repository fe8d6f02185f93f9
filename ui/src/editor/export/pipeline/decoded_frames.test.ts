import { ArrayBufferTarget, Muxer } from 'mp4-muxer';
import { describe, expect, it } from 'vitest';
import { open_frame_feed, showing_lookup, sync_before } from './decoded_frames';
import { ranged_reader, type RangeRead } from './ranged_reader';
import { edit_shift, read_video_track, type CodedSample, type VideoTrack } from './video_track';

// An avcC record: version 1, High profile, level 4.0, one empty SPS and PPS set.
const AVCC = new Uint8Array([1, 0x64, 0, 0x28, 0xff, 0xe1, 0, 1, 0x67, 1, 0, 1, 0x68]);
const FRAME_US = 33_333;

/** An MP4 file of `count` pictures at 30 fps, a sync picture every `gop`, picture i holding the byte i. */
function mp4_file(count: number, gop: number, withAudio = false): Uint8Array {
  const target = new ArrayBufferTarget();
  const muxer = new Muxer({ target, video: { codec: 'avc', width: 320, height: 180 }, ...(withAudio ? { audio: { codec: 'opus', numberOfChannels: 2, sampleRate: 48_000 } } : {}), fastStart: 'in-memory' });
  for (let index = 0; index < count; index += 1) {
    const meta = index === 0 ? { decoderConfig: { codec: 'avc1.640028', codedWidth: 320, codedHeight: 180, description: AVCC } } : undefined;
    muxer.addVideoChunkRaw(new Uint8Array([index, index, index]), index % gop === 0 ? 'key' : 'delta', index * FRAME_US, FRAME_US, meta);
    if (withAudio) muxer.addAudioChunkRaw(new Uint8Array(40).fill(0xaa), 'key', index * FRAME_US, FRAME_US, index === 0 ? { decoderConfig: { codec: 'opus', numberOfChannels: 2, sampleRate: 48_000 } } : undefined);
  }
  muxer.finalize();
  return new Uint8Array(target.buffer);
}

/** Ranged reads of bytes in memory, at most `most` bytes an answer, as a file server may send. */
function memory_reader(bytes: Uint8Array, most = 1 << 30): { read: RangeRead; requests: number[][] } {
  const requests: number[][] = [];
  const fetcher = (async (_address: string, init?: RequestInit) => {
    const range = /bytes=(\d+)-(\d+)/.exec(String((init?.headers as Record<string, string>).Range))!;
    const start = Number(range[1]);
    const end = Math.min(Number(range[2]), bytes.length - 1, start + most - 1);
    requests.push([start, end]);
    if (start >= bytes.length) return new Response(null, { status: 416 });
    return new Response(bytes.slice(start, end + 1), { status: 206 });
  }) as typeof fetch;
  return { read: ranged_reader('file', undefined, fetcher), requests };
}

describe('the video track of an MP4 file read by ranges', () => {
  it('finds the movie, the codec, its configuration and every picture with its bytes', async () => {
    const file = mp4_file(12, 5, true);
    const { read } = memory_reader(file, 100);
    const track = (await read_video_track(read))!;
    expect([track.codec, track.codedWidth, track.codedHeight]).toEqual(['avc1.640028', 320, 180]);
    expect(Array.from(track.description ?? [])).toEqual(Array.from(AVCC));
    expect(track.samples.map((sample) => sample.isSync)).toEqual([true, false, false, false, false, true, false, false, false, false, true, false]);
    const bytes = await Promise.all(track.samples.map((sample) => read(sample.offset, sample.size)));
    expect(bytes.map((picture) => Array.from(picture!))).toEqual(track.samples.map((_, index) => [index, index, index]));
  });

  it('gives no track for a file that is no MP4, or a server without ranges', async () => {
    expect(await read_video_track(memory_reader(new TextEncoder().encode('\x1aE\xdf\xa3 a WebM file of some kind')).read)).toBeNull();
    const whole = ranged_reader('file', undefined, (async () => new Response(new Blob([mp4_file(3, 3) as Uint8Array<ArrayBuffer>]), { status: 200 })) as typeof fetch);
    expect(await read_video_track(whole)).toBeNull();
  });
});

describe('the edit list', () => {
  it.each([
    [[], 0],
    [[{ segment_duration: 6000, media_time: 1024 }], 1024],
    // An empty edit of 0.5 s (movie units of 1000) before media starting at 2048 (track units of 15360).
    [[{ segment_duration: 500, media_time: -1 }, { segment_duration: 6000, media_time: 2048 }], 2048 - 7680],
  ])('%j moves pictures by %i', (entries, shift) => {
    expect(edit_shift(entries, 15_360, 1000)).toBe(shift);
  });
});

describe('positions in decode order', () => {
  // Decode order I P B P B P: the B pictures show before the P pictures decoded ahead of them.
  const ctsOf = [0, 20, 10, 40, 30, 50];
  const samples: CodedSample[] = ctsOf.map((cts, index) => ({ offset: index, size: 1, cts, dts: index * 10, duration: 10, isSync: index % 3 === 0 }));
  const showing = showing_lookup(samples);
  it.each([
    [-5, 0, 0],
    [0, 0, 0],
    [15, 2, 0],
    [25, 1, 0],
    [30, 4, 3],
    [45, 3, 3],
    [1000, 5, 3],
  ])('at %i the picture shown is %i, its sync picture %i', (cts, shown, sync) => {
    expect(showing(cts)).toBe(shown);
    expect(sync_before(samples, shown)).toBe(sync);
  });
});

/** A decoder that gives each picture back at once as a frame with its timestamp. */
function fake_scope() {
  const log: string[] = [];
  class FakeFrame {
    closed = false;
    displayWidth = 320;
    displayHeight = 180;
    constructor(readonly timestamp: number) {}
    close() {
      this.closed = true;
    }
  }
  class FakeDecoder {
    state = 'configured';
    decodeQueueSize = 0;
    constructor(private readonly init: { output: (frame: unknown) => void }) {}
    static isConfigSupported = async () => ({ supported: true });
    configure() {
      log.push('configure');
    }
    decode(chunk: { type: string; timestamp: number; data: Uint8Array }) {
      log.push(`${chunk.type === 'key' ? 'K' : 'd'}${chunk.data[0]}`);
      this.init.output(new FakeFrame(chunk.timestamp));
    }
    async flush() {}
    reset() {
      log.push('reset');
    }
    close() {
      this.state = 'closed';
    }
  }
  class FakeChunk {
    readonly type: string;
    readonly timestamp: number;
    readonly data: Uint8Array;
    constructor(init: { type: string; timestamp: number; data: Uint8Array }) {
      ({ type: this.type, timestamp: this.timestamp, data: this.data } = init);
    }
  }
  const scope = { VideoDecoder: FakeDecoder, EncodedVideoChunk: FakeChunk } as unknown as typeof globalThis;
  return { scope, log };
}

describe('a frame feed', () => {
  it('decodes on in order three pictures ahead, skips what a cut leaves out from its sync picture, and starts again to go back', async () => {
    const file = mp4_file(30, 10);
    const { read } = memory_reader(file);
    const track = (await read_video_track(read)) as VideoTrack;
    const { scope, log } = fake_scope();
    const feed = await open_frame_feed(track, read, undefined, scope);
    const shown = async (ms: number) => Math.round((await feed.frame_at(ms)).timestamp / FRAME_US);
    // Frames 0–2, then a cut to frame 25 (sync picture 20), then back to frame 4.
    expect([await shown(0.5), await shown(33.9), await shown(67), await shown(834), await shown(867), await shown(134)]).toEqual([0, 1, 2, 25, 26, 4]);
    // After each picture handed out, the decoder already has the next ones while the caller draws.
    expect(log.filter((entry) => entry !== 'configure')).toEqual([
      ...['K0', 'd1', 'd2', 'd3', 'd4', 'd5'],
      ...['K20', 'd21', 'd22', 'd23', 'd24', 'd25', 'd26', 'd27', 'd28', 'd29'],
      ...['reset', 'K0', 'd1', 'd2', 'd3', 'd4', 'd5', 'd6', 'd7'],
    ]);
    feed.close();
  });

  it('gives each picture by its time when the decoder hands frames out in decode order', async () => {
    // Decode order I P B P B, in microseconds of presentation at 30 fps (timescale 1,000,000).
    const times = [0, 66_667, 33_333, 133_333, 100_000];
    const samples: CodedSample[] = times.map((cts, index) => ({ offset: index, size: 1, cts, dts: index * 33_333, duration: 33_333, isSync: index === 0 }));
    const track: VideoTrack = { codec: 'avc1.640028', codedWidth: 320, codedHeight: 180, description: undefined, timescale: 1_000_000, samples };
    const read: RangeRead = async (start, length) => new Uint8Array(length).map((_, at) => start + at);
    const { scope } = fake_scope();
    const feed = await open_frame_feed(track, read, undefined, scope);
    const got: number[] = [];
    for (const ms of [0.5, 33.8, 67.2, 100.5, 133.8]) got.push((await feed.frame_at(ms)).timestamp);
    expect(got).toEqual([0, 33_333, 66_667, 100_000, 133_333]);
    feed.close();
  });
});
