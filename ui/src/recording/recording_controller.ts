import { error_text } from '../common/error_text';
import { type ProjectEntry, read_project_entry } from '../common/project/project_entry';
import type { CaptureSource } from './capture_targets';
import {
  CAMERA_COMMAND_TIMEOUT_MS,
  CAMERA_STOP_TIMEOUT_MS,
  type CameraCommand,
  type CameraCommandResult,
} from './camera_commands';

export type ControllerState =
  | { readonly kind: 'idle' }
  | { readonly kind: 'starting' }
  | {
      readonly kind: 'recording';
      readonly projectId: string;
      /** Wall-clock milliseconds when the recording began. */
      readonly startedAt: number;
      /** The camera layer is being recorded. */
      readonly camera: boolean;
      /** Picked up after a reload: whether a camera records is not known. */
      readonly restored: boolean;
      readonly pausedMs: number;
      readonly pausedAt: number | null;
    }
  | { readonly kind: 'stopping' };

export type ControllerAction =
  | { readonly type: 'starting' }
  | { readonly type: 'started'; readonly projectId: string; readonly at: number; readonly camera: boolean }
  | {
      readonly type: 'restored';
      readonly projectId: string;
      readonly at: number;
      readonly elapsedMs: number;
      readonly paused: boolean;
    }
  | { readonly type: 'paused'; readonly at: number }
  | { readonly type: 'resumed'; readonly at: number }
  | { readonly type: 'stopping' }
  | { readonly type: 'idle' };

const IDLE: ControllerState = { kind: 'idle' };

export function controllerReducer(state: ControllerState, action: ControllerAction): ControllerState {
  switch (action.type) {
    case 'starting':
      return state.kind === 'idle' ? { kind: 'starting' } : state;
    case 'started':
      return {
        kind: 'recording',
        projectId: action.projectId,
        startedAt: action.at,
        camera: action.camera,
        restored: false,
        pausedMs: 0,
        pausedAt: null,
      };
    case 'restored':
      if (state.kind !== 'idle') return state;
      return {
        kind: 'recording',
        projectId: action.projectId,
        startedAt: action.at - action.elapsedMs,
        camera: false,
        restored: true,
        pausedMs: 0,
        pausedAt: action.paused ? action.at : null,
      };
    case 'paused':
      return state.kind === 'recording' && state.pausedAt === null ? { ...state, pausedAt: action.at } : state;
    case 'resumed':
      return state.kind === 'recording' && state.pausedAt !== null
        ? { ...state, pausedMs: state.pausedMs + (action.at - state.pausedAt), pausedAt: null }
        : state;
    case 'stopping':
      return { kind: 'stopping' };
    case 'idle':
      return IDLE;
  }
}

/** Milliseconds recorded so far: pauses left out, never negative. */
export function recordedMs(state: ControllerState, now: number): number {
  if (state.kind !== 'recording') return 0;
  return Math.max(0, (state.pausedAt ?? now) - state.startedAt - state.pausedMs);
}

export interface StartOptions {
  readonly source: CaptureSource | null;
  readonly title: string;
  readonly microphone: boolean;
  readonly microphoneDeviceId?: string;
  readonly systemAudio: boolean;
  readonly camera: boolean;
  readonly clickHighlights: boolean;
  readonly quick: boolean;
}

/** The recorder commands of the window's command client that the controller calls. */
export interface RecorderCommands {
  recordingState(): Promise<unknown>;
  screenPermission(): Promise<unknown>;
  requestScreenPermission(): Promise<unknown>;
  startRecording(options: Record<string, unknown>): Promise<unknown>;
  stopRecording(): Promise<unknown>;
  pauseRecording(): Promise<unknown>;
  resumeRecording(): Promise<unknown>;
  discardRecording(): Promise<unknown>;
  getProject(id: string): Promise<unknown>;
  dropCameraLayer(id: string, reason: string | null): Promise<unknown>;
}

export interface ControllerServices {
  readonly api: RecorderCommands;
  sendCameraCommand(command: CameraCommand, timeoutMs: number): Promise<CameraCommandResult>;
  /** Opens the camera once and closes it again; rejects when it cannot be opened. */
  probeCamera(deviceId: string): Promise<void>;
  now(): number;
  warn(text: string): void;
}

export const CAMERA_COULD_NOT_START = 'The camera could not start';
export const CAMERA_COULD_NOT_RECORD = 'The camera could not record';
export const RECORDING_COULD_NOT_START = 'Recording could not start';
export const CAMERA_NOT_SAVED = 'The camera recording could not be saved';
export const RECORDING_NOT_SAVED = 'The recording could not be saved';
const CAMERA_DROPPED_WARNING = '[recorder] camera layer dropped: ';

export interface ControllerSnapshot {
  readonly state: ControllerState;
  readonly cameraId: string | null;
  readonly cameraError: string | null;
}

function readRecordingState(reply: unknown): { projectId: string; elapsedMs: number; paused: boolean } | null {
  if (typeof reply !== 'object' || reply === null) return null;
  const { projectId, elapsedMs, paused } = reply as Record<string, unknown>;
  if (typeof projectId !== 'string' || typeof elapsedMs !== 'number' || !Number.isFinite(elapsedMs)) return null;
  return { projectId, elapsedMs, paused: paused === true };
}

function projectId(reply: unknown): string {
  const id = typeof reply === 'object' && reply !== null ? (reply as { id?: unknown }).id : undefined;
  if (typeof id !== 'string') throw new Error('The recorder answered without a project');
  return id;
}

function hasCameraFile(project: ProjectEntry | null): boolean {
  const camera = project?.files.camera;
  return typeof camera === 'string' && camera !== '';
}

/**
 * Runs one window's recordings: the recorder commands in their order, and the camera layer,
 * which the camera-preview window records on its own. A camera that fails never fails the
 * recording: its layer is given up and the screen goes on. Calls that do not fit the current
 * state return at once without calling anything.
 */
export class RecordingController {
  private snapshot: ControllerSnapshot = { state: IDLE, cameraId: null, cameraError: null };
  private readonly listeners = new Set<() => void>();

  constructor(private readonly services: ControllerServices) {}

  current(): ControllerSnapshot {
    return this.snapshot;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private update(change: Partial<ControllerSnapshot>): void {
    this.snapshot = { ...this.snapshot, ...change };
    for (const listener of [...this.listeners]) listener();
  }

  private dispatch(action: ControllerAction): void {
    this.update({ state: controllerReducer(this.snapshot.state, action) });
  }

  /** Picks up a recording that runs while the window was reloaded; a failure is no recording. */
  async restore(): Promise<void> {
    let reply: unknown;
    try {
      reply = await this.services.api.recordingState();
    } catch {
      return;
    }
    const running = readRecordingState(reply);
    if (running !== null) this.dispatch({ type: 'restored', ...running, at: this.services.now() });
  }

  async selectCamera(deviceId: string | null): Promise<boolean> {
    this.update({ cameraError: null });
    if (deviceId === null) {
      this.update({ cameraId: null });
      return true;
    }
    try {
      await this.services.probeCamera(deviceId);
      this.update({ cameraId: deviceId });
      return true;
    } catch (error) {
      this.update({ cameraId: null, cameraError: error_text(error, CAMERA_COULD_NOT_START) });
      return false;
    }
  }

  async start(options: StartOptions): Promise<void> {
    if (this.snapshot.state.kind !== 'idle') return;
    this.dispatch({ type: 'starting' });
    const { api } = this.services;
    try {
      const granted = await api.screenPermission();
      // Without the permission the stream start fails with its own sentence.
      if (granted === false) await api.requestScreenPermission().catch(() => false);
      const wantsCamera = options.camera && !options.quick && this.snapshot.cameraId !== null;
      const project = await api.startRecording({
        source: options.source,
        title: options.title,
        microphone: options.microphone,
        ...(options.microphoneDeviceId ? { microphoneDeviceId: options.microphoneDeviceId } : {}),
        systemAudio: options.systemAudio,
        camera: wantsCamera,
        clickHighlights: options.clickHighlights,
        quick: options.quick,
      });
      const id = projectId(project);
      let cameraOn = false;
      if (wantsCamera) {
        const reply = await this.services.sendCameraCommand({ action: 'start', projectId: id }, CAMERA_COMMAND_TIMEOUT_MS);
        cameraOn = reply.ok;
        if (!reply.ok) {
          const reason = reply.error ?? CAMERA_COULD_NOT_RECORD;
          this.update({ cameraError: reason });
          // The screen records on; a layer that stays behind is only space.
          await api.dropCameraLayer(id, reason).catch(() => undefined);
        }
      }
      this.dispatch({ type: 'started', projectId: id, at: this.services.now(), camera: cameraOn });
    } catch (error) {
      this.dispatch({ type: 'idle' });
      throw new Error(error_text(error, RECORDING_COULD_NOT_START));
    }
  }

  /** Resolves with the finished project; the state is idle afterwards either way. */
  async stop(): Promise<ProjectEntry | null> {
    const state = this.snapshot.state;
    if (state.kind !== 'recording') return null;
    this.dispatch({ type: 'stopping' });
    const { api } = this.services;
    // After a reload nobody knows whether the camera records: a preview that still exists is told
    // to stop, so its recorder does not run on after the screen.
    const askCamera = state.camera || (state.restored && this.snapshot.cameraId !== null);
    try {
      const [stopped, camera] = await Promise.all([
        api.stopRecording(),
        askCamera ? this.services.sendCameraCommand({ action: 'stop' }, CAMERA_STOP_TIMEOUT_MS) : Promise.resolve(null),
      ]);
      let project = read_project_entry(stopped);
      const reread = async () => read_project_entry(await api.getProject(state.projectId).catch(() => stopped)) ?? project;
      if (camera !== null && state.camera && !camera.ok) {
        // Reading the project settles a partial camera file that holds data: a stop that failed
        // late may have left a good layer, which is kept.
        project = await reread();
        if (!hasCameraFile(project)) {
          const reason = camera.error ?? CAMERA_NOT_SAVED;
          if (camera.closed !== true) this.services.warn(CAMERA_DROPPED_WARNING + reason);
          project = read_project_entry(await api.dropCameraLayer(state.projectId, reason)) ?? project;
        }
      } else if (camera?.ok === true) {
        project = await reread();
      }
      this.dispatch({ type: 'idle' });
      return project;
    } catch (error) {
      this.dispatch({ type: 'idle' });
      throw new Error(error_text(error, RECORDING_NOT_SAVED));
    }
  }

  async pause(): Promise<void> {
    const state = this.snapshot.state;
    if (state.kind !== 'recording' || state.pausedAt !== null) return;
    await this.services.api.pauseRecording();
    if (state.camera) void this.services.sendCameraCommand({ action: 'pause' }, CAMERA_COMMAND_TIMEOUT_MS);
    this.dispatch({ type: 'paused', at: this.services.now() });
  }

  async resume(): Promise<void> {
    const state = this.snapshot.state;
    if (state.kind !== 'recording' || state.pausedAt === null) return;
    await this.services.api.resumeRecording();
    if (state.camera) void this.services.sendCameraCommand({ action: 'resume' }, CAMERA_COMMAND_TIMEOUT_MS);
    this.dispatch({ type: 'resumed', at: this.services.now() });
  }

  async discard(): Promise<void> {
    const state = this.snapshot.state;
    if (state.kind !== 'recording') return;
    this.dispatch({ type: 'stopping' });
    try {
      if (state.camera) await this.services.sendCameraCommand({ action: 'discard' }, CAMERA_COMMAND_TIMEOUT_MS);
      await this.services.api.discardRecording();
    } finally {
      this.dispatch({ type: 'idle' });
    }
  }
}
