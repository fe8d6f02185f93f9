import { describe, expect, it } from 'vitest';
import { CAMERA_CHUNK_SLICE_BYTES, CameraChunkSink, type CameraChunkTarget, cameraFileNameForType } from './camera_chunk_sink';

/** A core that keeps the partial file's bytes and answers each append with its end. */
function core(failures: number[] = []) {
  const calls: string[] = [];
  let file = new Uint8Array(0);
  let appendCount = 0;
  const target: CameraChunkTarget = {
    append: async (name, offset, blob) => {
      appendCount += 1;
      calls.push(`append ${name} ${offset} ${blob.size}`);
      if (failures.includes(appendCount)) throw new Error('Network error: the connection was reset');
      const bytes = new Uint8Array(await blob.arrayBuffer());
      const next = new Uint8Array(Math.max(file.length, offset + bytes.length));
      next.set(file.subarray(0, offset));
      next.set(bytes, offset);
      file = next.subarray(0, offset + bytes.length);
      return file.length;
    },
    finish: async (name, size) => {
      calls.push(`finish ${name} ${size}`);
      return { name, size, bytes: file.length };
    },
  };
  return { target, calls, file: () => file };
}

const piece = (size: number, fill: number, type = 'video/webm;codecs=vp9') => new Blob([new Uint8Array(size).fill(fill)], { type });

describe('CameraChunkSink', () => {
  it('streams pieces at their offsets, skips empty ones and keeps nothing confirmed', async () => {
    const { target, calls, file } = core();
    const sink = new CameraChunkSink(target, 'video/webm');
    for (const blob of [piece(300, 1), piece(0, 9), piece(250, 2), piece(400, 3)]) sink.push(blob);
    expect(await sink.finish()).toEqual({ name: 'camera.webm', size: 950, bytes: 950 });
    expect(calls).toEqual(['append camera.webm 0 300', 'append camera.webm 300 250', 'append camera.webm 550 400', 'finish camera.webm 950']);
    expect(sink.unconfirmedSize).toBe(0);
    expect(Array.from(file().subarray(298, 302))).toEqual([1, 1, 2, 2]);
  });

  it('sends a failed piece again from the last confirmed end with the next one', async () => {
    const { target, calls, file } = core([2]);
    const sink = new CameraChunkSink(target, '');
    sink.push(piece(300, 1, 'video/mp4;codecs=avc1'));
    sink.push(piece(250, 2));
    sink.push(piece(400, 3));
    expect(await sink.finish()).toMatchObject({ name: 'camera.mp4', size: 950, bytes: 950 });
    expect(calls).toEqual([
      'append camera.mp4 0 300',
      'append camera.mp4 300 250',
      'append camera.mp4 300 250',
      'append camera.mp4 550 400',
      'finish camera.mp4 950',
    ]);
    expect(Array.from(file().subarray(548, 552))).toEqual([2, 2, 3, 3]);
  });

  it('sends what the last upload left unconfirmed at the finish, in slices', async () => {
    const big = CAMERA_CHUNK_SLICE_BYTES + 10;
    const { target, calls } = core([1]);
    const sink = new CameraChunkSink(target);
    sink.push(piece(big, 7, ''));
    await Promise.resolve();
    expect(await sink.finish()).toMatchObject({ name: 'camera.webm', size: big });
    expect(calls).toEqual([
      `append camera.webm 0 ${CAMERA_CHUNK_SLICE_BYTES}`,
      `append camera.webm 0 ${CAMERA_CHUNK_SLICE_BYTES}`,
      `append camera.webm ${CAMERA_CHUNK_SLICE_BYTES} 10`,
      `finish camera.webm ${big}`,
    ]);
  });

  it('rejects a finish whose rest cannot be sent, and gives null without data', async () => {
    const failing = core([1, 2]);
    const sink = new CameraChunkSink(failing.target);
    sink.push(piece(10, 1));
    await expect(sink.finish()).rejects.toThrow('connection was reset');
    expect(failing.calls.some((call) => call.startsWith('finish'))).toBe(false);
    expect(await new CameraChunkSink(core().target).finish()).toBeNull();
  });

  it('does not trust an end the core did not reach', async () => {
    const calls: string[] = [];
    const sink = new CameraChunkSink({
      append: async (_, offset, blob) => (calls.push(`${offset} ${blob.size}`), offset),
      finish: async () => 'finished',
    });
    sink.push(piece(5, 1));
    await expect(sink.finish()).rejects.toThrow('ends at 0, not 5');
    expect(sink.confirmedSize).toBe(0);
  });
});

describe('cameraFileNameForType', () => {
  it.each([
    ['video/mp4;codecs=avc1', 'camera.mp4'],
    ['video/mp4', 'camera.mp4'],
    ['video/webm;codecs=vp9', 'camera.webm'],
    ['', 'camera.webm'],
  ])('%s gives %s', (type, name) => expect(cameraFileNameForType(type)).toBe(name));
});
