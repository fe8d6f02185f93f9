import { describe, expect, it } from 'vitest';
import type { CameraChunkTarget } from './camera_chunk_sink';
import { CameraTakes, type TakeRecorder, type TakeStream, type TakeTrack } from './camera_take';

function track(readyState = 'live'): TakeTrack & { stopped: boolean } {
  const t = { kind: 'video', readyState, enabled: true, stopped: false, stop: () => void (t.stopped = true) };
  return t;
}

function stream(tracks: TakeTrack[]): TakeStream & { clones: TakeStream[] } {
  const s = {
    clones: [] as TakeStream[],
    getTracks: () => tracks,
    getVideoTracks: () => tracks,
    clone: () => {
      const copy = stream(tracks.map((t) => track(t.readyState)));
      s.clones.push(copy);
      return copy;
    },
  };
  return s;
}

/** A recorder that delivers the given pieces when it stops (or never stops). */
function fakeRecorder(pieces: Blob[], { stops = true, mimeType = 'video/webm;codecs=vp9' } = {}) {
  const listeners: Record<string, ((event: { data: Blob }) => void)[]> = {};
  const made: { recorder: TakeRecorder; started: number[]; options: unknown }[] = [];
  const create = (_: TakeStream, options: unknown): TakeRecorder => {
    const entry = { started: [] as number[], options, recorder: null as unknown as TakeRecorder };
    const recorder = {
      state: 'inactive',
      mimeType,
      start(timeslice: number) {
        recorder.state = 'recording';
        entry.started.push(timeslice);
      },
      stop() {
        if (!stops) return;
        recorder.state = 'inactive';
        for (const data of pieces) for (const l of listeners['dataavailable'] ?? []) l({ data });
        for (const l of listeners['stop'] ?? []) l({ data: new Blob() });
      },
      addEventListener(type: string, listener: (event: { data: Blob }) => void) {
        (listeners[type] ??= []).push(listener);
      },
    };
    entry.recorder = recorder as TakeRecorder;
    made.push(entry);
    return entry.recorder;
  };
  return { create, made };
}

function takes(options: { pieces?: Blob[]; preview?: TakeStream | null; stops?: boolean; fail?: boolean } = {}) {
  const calls: string[] = [];
  const recorders = fakeRecorder(options.pieces ?? [new Blob([new Uint8Array(300)])], { stops: options.stops ?? true });
  const target = (projectId: string): CameraChunkTarget => ({
    append: async (name, offset, blob) => {
      calls.push(`append ${projectId} ${name} ${offset} ${blob.size}`);
      if (options.fail) throw new Error('Network error: reset');
      return offset + blob.size;
    },
    finish: async (name, size) => (calls.push(`finish ${projectId} ${name} ${size}`), { ok: true }),
  });
  const preview = options.preview === undefined ? stream([track()]) : options.preview;
  const camera = new CameraTakes({
    previewStream: () => preview,
    recorderSupport: { isTypeSupported: (type) => type.startsWith('video/webm') },
    createRecorder: recorders.create,
    target,
    setTimer: (callback, ms) => setTimeout(callback, ms),
    clearTimer: (handle) => clearTimeout(handle as number),
  });
  return { camera, calls, recorders, preview };
}

describe('CameraTakes', () => {
  it('starts one recorder for a request sent three times, and records into the project', async () => {
    const { camera, calls, recorders } = takes();
    const answers = await Promise.all([1, 2, 3].map(() => camera.answer('r1', { action: 'start', projectId: 'p1' })));
    expect(answers).toEqual([{ ok: true }, { ok: true }, { ok: true }]);
    expect(recorders.made).toHaveLength(1);
    expect(recorders.made[0]?.started).toEqual([1000]);
    expect(recorders.made[0]?.options).toEqual({ mimeType: 'video/webm;codecs=vp9', videoBitsPerSecond: 4_000_000 });
    expect(await camera.answer('r2', { action: 'stop' })).toEqual({ ok: true });
    expect(calls).toEqual(['append p1 camera.webm 0 300', 'finish p1 camera.webm 300']);
  });

  it('pauses by turning the video off, and answers pause without a take with no sentence', async () => {
    const { camera, preview } = takes();
    expect(await camera.answer('a', { action: 'pause' })).toEqual({ ok: false });
    await camera.answer('b', { action: 'start', projectId: 'p1' });
    expect(await camera.answer('c', { action: 'pause' })).toEqual({ ok: true });
    expect(preview?.getVideoTracks()[0]?.enabled).toBe(true);
    await camera.answer('d', { action: 'resume' });
  });

  it.each([
    ['no preview', { preview: null }, { action: 'start', projectId: 'p1' }, 'The camera is not on'],
    ['an ended camera', { preview: stream([track('ended')]) }, { action: 'start', projectId: 'p1' }, 'The camera is not on'],
    ['stop without a take', {}, { action: 'stop' }, 'The camera was not recording'],
  ] as const)('%s', async (_, options, command, error) => {
    expect(await takes(options).camera.answer('x', command)).toEqual({ ok: false, error });
  });

  it('says so when the recorder gave nothing, and when the rest could not be saved', async () => {
    const empty = takes({ pieces: [] });
    await empty.camera.answer('s', { action: 'start', projectId: 'p1' });
    expect(await empty.camera.answer('t', { action: 'stop' })).toEqual({ ok: false, error: 'The camera recorded no video' });
    const failing = takes({ fail: true });
    await failing.camera.answer('s', { action: 'start', projectId: 'p1' });
    expect(await failing.camera.answer('t', { action: 'stop' })).toEqual({ ok: false, error: 'Network error: reset' });
  });

  it('ends an old take without finishing it when a new one starts', async () => {
    const { camera, calls, recorders } = takes();
    await camera.answer('1', { action: 'start', projectId: 'p1' });
    await camera.answer('2', { action: 'start', projectId: 'p2' });
    expect(recorders.made).toHaveLength(2);
    expect(calls.some((call) => call.startsWith('finish p1'))).toBe(false);
    await camera.answer('3', { action: 'discard' });
    expect(calls.some((call) => call.startsWith('finish'))).toBe(false);
    expect(camera.isRecording).toBe(false);
  });
});
