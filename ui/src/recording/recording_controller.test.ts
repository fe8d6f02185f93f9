import { describe, expect, it, vi } from 'vitest';
import type { CameraCommand, CameraCommandResult } from './camera_commands';
import { type ControllerServices, recordedMs, RecordingController, type StartOptions } from './recording_controller';

function project(id: string, camera: string | null = null) {
  return {
    id,
    title: 'Screen recording',
    createdAt: 1,
    updatedAt: 1,
    mode: 'studio',
    status: 'ready',
    durationMs: 1000,
    width: 1440,
    height: 900,
    files: { screen: 'screen.mp4', camera },
    dir: `/library/${id}`,
  };
}

const options: StartOptions = {
  source: { kind: 'display', displayId: 1 },
  title: 'Screen recording',
  microphone: true,
  microphoneDeviceId: '',
  systemAudio: false,
  camera: true,
  clickHighlights: true,
  quick: false,
};

function harness(camera: Partial<Record<CameraCommand['action'], CameraCommandResult>> = {}) {
  let clock = 10_000;
  const calls: string[] = [];
  const reply = (value: unknown) => vi.fn((..._args: unknown[]): Promise<unknown> => Promise.resolve(value));
  // The replies, which a test may change; every call is also written to `calls`.
  const api = {
    recordingState: reply(null),
    screenPermission: reply(true),
    requestScreenPermission: reply(true),
    startRecording: reply(project('p1')),
    stopRecording: reply(project('p1')),
    pauseRecording: reply(null),
    resumeRecording: reply(null),
    discardRecording: reply(null),
    getProject: reply(project('p1', 'camera.webm')),
    dropCameraLayer: reply(project('p1')),
  };
  const commandName = (method: string) => method.replace(/[A-Z]/g, (letter) => `_${letter.toLowerCase()}`);
  const logged = Object.fromEntries(
    Object.entries(api).map(([method, answer]) => [
      method,
      (...args: unknown[]) => {
        calls.push(args.length > 0 ? `${commandName(method)} ${JSON.stringify(args)}` : commandName(method));
        return answer(...args);
      },
    ]),
  ) as unknown as ControllerServices['api'];
  const warnings: string[] = [];
  const services: ControllerServices = {
    api: logged,
    sendCameraCommand: (command) => {
      calls.push(`camera ${command.action}`);
      return Promise.resolve(camera[command.action] ?? { ok: true });
    },
    probeCamera: () => Promise.resolve(),
    now: () => clock,
    warn: (text) => warnings.push(text),
  };
  const controller = new RecordingController(services);
  return {
    controller,
    api,
    calls,
    warnings,
    advance: (ms: number) => {
      clock += ms;
    },
  };
}

describe('starting', () => {
  it('asks for the permission, starts with the camera and records', async () => {
    const { controller, api, calls } = harness();
    api.screenPermission.mockResolvedValueOnce(false);
    await controller.selectCamera('cam-1');
    await controller.start(options);
    expect(calls).toEqual([
      'screen_permission',
      'request_screen_permission',
      'start_recording [{"source":{"kind":"display","displayId":1},"title":"Screen recording","microphone":true,"systemAudio":false,"camera":true,"clickHighlights":true,"quick":false}]',
      'camera start',
    ]);
    expect(controller.current().state).toMatchObject({ kind: 'recording', projectId: 'p1', camera: true, pausedAt: null });
  });

  it.each([
    ['a quick recording', { ...options, quick: true }, null],
    ['no camera chosen', options, 'none'],
    ['the camera option off', { ...options, camera: false }, null],
  ])('records no camera for %s', async (_name, start, selected) => {
    const { controller, calls } = harness();
    if (selected === null) await controller.selectCamera('cam-1');
    await controller.start(start);
    expect(calls.some((call) => call.startsWith('camera'))).toBe(false);
    expect(calls[1]).toContain('"camera":false');
    expect(controller.current().state).toMatchObject({ kind: 'recording', camera: false });
  });

  it('drops the camera layer when the camera fails to start and records on', async () => {
    const { controller, calls } = harness({ start: { ok: false, error: 'The camera is not on' } });
    await controller.selectCamera('cam-1');
    await controller.start(options);
    expect(calls.at(-1)).toBe('drop_camera_layer ["p1","The camera is not on"]');
    expect(controller.current()).toMatchObject({ state: { kind: 'recording', camera: false }, cameraError: 'The camera is not on' });
  });

  it('is idle again with the core’s sentence after a failed start, and starts only when idle', async () => {
    const { controller, api, calls } = harness();
    api.startRecording.mockRejectedValueOnce('A recording is already running');
    await expect(controller.start(options)).rejects.toThrow('A recording is already running');
    expect(controller.current().state.kind).toBe('idle');
    api.startRecording.mockRejectedValueOnce({ code: 7 });
    await expect(controller.start(options)).rejects.toThrow('Recording could not start');
    await controller.start(options);
    calls.length = 0;
    await controller.start(options);
    expect(calls).toEqual([]);
  });

  it('reports a camera that cannot be opened and selects none', async () => {
    const { controller } = harness();
    const failing = new RecordingController({
      ...(controller as unknown as { services: ControllerServices }).services,
      probeCamera: () => Promise.reject(new DOMException('Permission denied', 'NotAllowedError')),
    });
    expect(await failing.selectCamera('cam-1')).toBe(false);
    expect(failing.current()).toMatchObject({ cameraId: null, cameraError: 'Permission denied' });
    expect(await failing.selectCamera(null)).toBe(true);
    expect(failing.current().cameraError).toBeNull();
  });
});

describe('pausing', () => {
  it('leaves paused time out of the recorded time and ignores calls that do not fit', async () => {
    const { controller, calls, advance } = harness();
    await controller.selectCamera('cam-1');
    await controller.start(options);
    advance(2000);
    await controller.resume();
    await controller.pause();
    advance(5000);
    await controller.pause();
    expect(recordedMs(controller.current().state, 99_999_999)).toBe(2000);
    await controller.resume();
    advance(1000);
    expect(recordedMs(controller.current().state, 17_000 + 1000)).toBe(3000);
    expect(calls.filter((call) => /pause|resume/.test(call))).toEqual([
      'pause_recording',
      'camera pause',
      'resume_recording',
      'camera resume',
    ]);
  });

  it('throws a failed pause unchanged and stays as it was', async () => {
    const { controller, api } = harness();
    await controller.start(options);
    api.pauseRecording.mockRejectedValueOnce('No recording is running');
    await expect(controller.pause()).rejects.toBe('No recording is running');
    expect(controller.current().state).toMatchObject({ kind: 'recording', pausedAt: null });
  });
});

describe('stopping', () => {
  async function recordingWithCamera(camera: Partial<Record<CameraCommand['action'], CameraCommandResult>>) {
    const h = harness(camera);
    await h.controller.selectCamera('cam-1');
    await h.controller.start(options);
    h.calls.length = 0;
    return h;
  }

  it('reads the project again after the camera saved its layer', async () => {
    const { controller, calls } = await recordingWithCamera({});
    const finished = await controller.stop();
    expect(calls).toEqual(['stop_recording', 'camera stop', 'get_project ["p1"]']);
    expect(finished?.files.camera).toBe('camera.webm');
    expect(controller.current().state.kind).toBe('idle');
  });

  it('keeps a layer the closed preview had saved, and drops one it had not', async () => {
    const closed = { ok: false, closed: true, error: 'The camera preview was closed during the recording' };
    const kept = await recordingWithCamera({ stop: closed });
    expect((await kept.controller.stop())?.files.camera).toBe('camera.webm');
    expect(kept.calls).not.toContain('drop_camera_layer ["p1","The camera preview was closed during the recording"]');

    const lost = await recordingWithCamera({ stop: closed });
    lost.api.getProject.mockResolvedValueOnce(project('p1'));
    await lost.controller.stop();
    expect(lost.calls.at(-1)).toBe('drop_camera_layer ["p1","The camera preview was closed during the recording"]');
    expect(lost.warnings).toEqual([]);
  });

  it('keeps a good layer after a camera stop that timed out, and drops only a missing one', async () => {
    const silent = { ok: false, error: 'The camera preview did not answer' };
    const kept = await recordingWithCamera({ stop: silent });
    expect((await kept.controller.stop())?.files.camera).toBe('camera.webm');
    expect(kept.calls).toEqual(['stop_recording', 'camera stop', 'get_project ["p1"]']);

    const lost = await recordingWithCamera({ stop: { ok: false } });
    lost.api.getProject.mockResolvedValueOnce(project('p1'));
    const finished = await lost.controller.stop();
    expect(lost.calls.at(-1)).toBe('drop_camera_layer ["p1","The camera recording could not be saved"]');
    expect(lost.warnings).toEqual(['[recorder] camera layer dropped: The camera recording could not be saved']);
    expect(finished?.files.camera).toBeNull();
  });

  it('is idle with the core’s sentence after a failed stop, without a project', async () => {
    const { controller, api } = await recordingWithCamera({});
    api.stopRecording.mockRejectedValueOnce('The recording file is empty');
    await expect(controller.stop()).rejects.toThrow('The recording file is empty');
    expect(controller.current().state.kind).toBe('idle');
    expect(await controller.stop()).toBeNull();
  });

  it('discards with the camera first and is idle even when the discard fails', async () => {
    const { controller, api, calls } = await recordingWithCamera({ discard: { ok: false } });
    api.discardRecording.mockRejectedValueOnce('Could not delete the project');
    await expect(controller.discard()).rejects.toBe('Could not delete the project');
    expect(calls).toEqual(['camera discard', 'discard_recording']);
    expect(controller.current().state.kind).toBe('idle');
  });
});

describe('after a reload', () => {
  it('picks up the running recording with its elapsed time, paused from the reload on', async () => {
    const { controller, api } = harness();
    api.recordingState.mockResolvedValueOnce({ projectId: 'p9', elapsedMs: 4000, paused: true });
    await controller.restore();
    expect(controller.current().state).toEqual({
      kind: 'recording',
      projectId: 'p9',
      startedAt: 6000,
      camera: false,
      restored: true,
      pausedMs: 0,
      pausedAt: 10_000,
    });
    expect(recordedMs(controller.current().state, 50_000)).toBe(4000);
  });

  it.each([
    ['no recording', null],
    ['an unexpected reply', { projectId: 3 }],
  ])('stays idle with %s', async (_name, reply) => {
    const { controller, api } = harness();
    api.recordingState.mockResolvedValueOnce(reply);
    await controller.restore();
    expect(controller.current().state.kind).toBe('idle');
  });

  it('still tells a camera preview to stop, and keeps what it saved', async () => {
    const { controller, api, calls } = harness();
    api.recordingState.mockResolvedValueOnce({ projectId: 'p1', elapsedMs: 10, paused: false });
    await controller.restore();
    await controller.selectCamera('cam-1');
    const finished = await controller.stop();
    expect(calls).toEqual(['recording_state', 'stop_recording', 'camera stop', 'get_project ["p1"]']);
    expect(finished?.files.camera).toBe('camera.webm');
  });

  it('drops nothing when the preview has no take to stop', async () => {
    const { controller, api, calls } = harness({ stop: { ok: false, error: 'The camera was not recording' } });
    api.recordingState.mockResolvedValueOnce({ projectId: 'p1', elapsedMs: 10, paused: false });
    await controller.restore();
    await controller.selectCamera('cam-1');
    await controller.stop();
    expect(calls.filter((call) => call.startsWith('drop'))).toEqual([]);
  });
});
