import type { TimeRange } from '../../../edit_model/state/edit_state_types';

export const CHUNK_FRAMES = 4800;
export const GAIN_BLOCK_FRAMES = 128;

/** Decoded sound: one sample plane per channel at a rate. */
export interface SamplePlanes {
  readonly planes: readonly Float32Array[];
  readonly sampleRate: number;
}

interface Segment {
  readonly outStart: number;
  readonly outEnd: number;
  readonly sourceStart: number;
}

/** Where each kept range lies in the output and in the source, in frames at `rate`. */
export function kept_segments(ranges: readonly TimeRange[], rate: number): { segments: Segment[]; frames: number } {
  const segments: Segment[] = [];
  let finished = 0;
  for (const range of ranges) {
    const length = range.endMs - range.startMs;
    if (length <= 0) continue;
    const outStart = Math.round((finished * rate) / 1000);
    const outEnd = Math.round(((finished + length) * rate) / 1000);
    finished += length;
    if (outEnd > outStart) segments.push({ outStart, outEnd, sourceStart: Math.max(0, Math.round((range.startMs * rate) / 1000)) });
  }
  return { segments, frames: Math.round((finished * rate) / 1000) };
}

/**
 * The recording's sound cut to the kept ranges, in chunks of 4,800 frames with `channels`
 * channels (extra channels repeat the source's last). Every block of 128 frames is scaled by
 * `gainAt` at the finished time of its first frame; frames outside every range are silent.
 */
export function* recording_chunks(
  source: SamplePlanes,
  ranges: readonly TimeRange[],
  channels: number,
  gainAt: (finishedMs: number) => number,
): Generator<{ readonly offset: number; readonly planes: Float32Array[] }> {
  const rate = source.sampleRate;
  const { segments, frames } = kept_segments(ranges, rate);
  let segment = 0;
  for (let offset = 0; offset < frames; offset += CHUNK_FRAMES) {
    const length = Math.min(CHUNK_FRAMES, frames - offset);
    const planes = Array.from({ length: channels }, () => new Float32Array(length));
    for (let block = 0; block < length; block += GAIN_BLOCK_FRAMES) {
      const gain = gainAt(((offset + block) * 1000) / rate);
      const blockEnd = Math.min(length, block + GAIN_BLOCK_FRAMES);
      for (let index = block; index < blockEnd; index += 1) {
        const out = offset + index;
        while (segment < segments.length && out >= segments[segment]!.outEnd) segment += 1;
        const current = segments[segment];
        if (current === undefined || out < current.outStart || gain === 0) continue;
        const from = current.sourceStart + out - current.outStart;
        for (let channel = 0; channel < channels; channel += 1) {
          const plane = source.planes[Math.min(channel, source.planes.length - 1)];
          const sample = plane !== undefined && from < plane.length ? plane[from]! : 0;
          planes[channel]![index] = sample * gain;
        }
      }
    }
    yield { offset, planes };
  }
}
