/**
 * The camera-preview window's side of the camera commands: one take (a MediaRecorder on a clone of
 * the preview stream, streaming into the project) at a time, each request answered once by its id.
 */
import { CameraChunkSink, type CameraChunkTarget } from './camera_chunk_sink';
import type { CameraCommand } from './camera_commands';
import { pickCameraMimeType, type RecorderSupport, stopMediaRecorder } from './camera_media';
import { PLACES } from '../common/platform_names';

export const CAMERA_VIDEO_BITS_PER_SECOND = 4_000_000;
export const CAMERA_TIMESLICE_MS = 1000;

const NOT_ON = 'The camera is not on';
const CANNOT_RECORD_HERE = `${PLACES.This_computer} cannot record the camera here`;
const NOT_RECORDING = 'The camera was not recording';
const NO_VIDEO = 'The camera recorded no video';
const NOT_SAVED = 'The camera recording could not be saved';
const COULD_NOT_RECORD = 'The camera could not record';

export interface CameraAnswer {
  readonly ok: boolean;
  readonly error?: string;
}

/** The few parts of a MediaRecorder a take uses. */
export interface TakeRecorder {
  readonly state: string;
  readonly mimeType: string;
  start(timesliceMs: number): void;
  stop(): void;
  addEventListener(type: 'dataavailable', listener: (event: { readonly data: Blob }) => void): void;
  addEventListener(type: 'stop', listener: () => void, options?: { once?: boolean }): void;
}

export interface TakeTrack {
  readonly kind: string;
  readonly readyState: string;
  enabled: boolean;
  stop(): void;
}

export interface TakeStream {
  getTracks(): readonly TakeTrack[];
  getVideoTracks(): readonly TakeTrack[];
  clone(): TakeStream;
}

export interface CameraTakeServices {
  /** The preview's current stream, or null. */
  previewStream(): TakeStream | null;
  recorderSupport: RecorderSupport | undefined;
  createRecorder(stream: TakeStream, options: { mimeType: string; videoBitsPerSecond: number } | undefined): TakeRecorder;
  /** Where a project's camera layer goes: `append_camera_chunk` and `finish_camera_layer`. */
  target(projectId: string): CameraChunkTarget;
  setTimer(callback: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

interface Take {
  readonly recorder: TakeRecorder;
  readonly sink: CameraChunkSink;
  readonly stream: TakeStream;
}

function failureText(error: unknown, fallback: string): string {
  if (typeof error === 'string' && error !== '') return error;
  if (error instanceof Error && error.message !== '') return error.message;
  return fallback;
}

export class CameraTakes {
  private take: Take | null = null;
  private readonly answers = new Map<string, Promise<CameraAnswer>>();

  constructor(private readonly services: CameraTakeServices) {}

  get isRecording(): boolean {
    return this.take !== null;
  }

  /** The answer to the request `requestId`; a repeated request gets the first one's answer. */
  answer(requestId: string, command: CameraCommand): Promise<CameraAnswer> {
    const known = this.answers.get(requestId);
    if (known !== undefined) return known;
    const answer = this.run(command).catch((error: unknown) => ({ ok: false, error: failureText(error, COULD_NOT_RECORD) }));
    this.answers.set(requestId, answer);
    return answer;
  }

  private async run(command: CameraCommand): Promise<CameraAnswer> {
    switch (command.action) {
      case 'start':
        return this.start(command.projectId ?? '');
      case 'pause':
      case 'resume':
        if (this.take === null) return { ok: false };
        for (const track of this.take.stream.getVideoTracks()) track.enabled = command.action === 'resume';
        return { ok: true };
      case 'stop':
      case 'discard': {
        const take = this.take;
        if (take === null) return { ok: false, error: NOT_RECORDING };
        this.take = null;
        return this.end(take, command.action === 'stop');
      }
    }
  }

  private async start(projectId: string): Promise<CameraAnswer> {
    const old = this.take;
    if (old !== null) {
      this.take = null;
      await this.end(old, false);
    }
    const preview = this.services.previewStream();
    if (preview === null || !preview.getVideoTracks().some((track) => track.readyState === 'live')) {
      return { ok: false, error: NOT_ON };
    }
    const type = pickCameraMimeType(this.services.recorderSupport);
    if (type === null) return { ok: false, error: CANNOT_RECORD_HERE };
    // A clone, so that stopping the recording never stops the preview.
    const stream = preview.clone();
    const recorder = this.services.createRecorder(
      stream,
      type === '' ? undefined : { mimeType: type, videoBitsPerSecond: CAMERA_VIDEO_BITS_PER_SECOND },
    );
    const fallbackType = recorder.mimeType !== '' ? recorder.mimeType : type !== '' ? type : 'video/webm';
    const sink = new CameraChunkSink(this.services.target(projectId), fallbackType);
    recorder.addEventListener('dataavailable', (event) => sink.push(event.data));
    recorder.start(CAMERA_TIMESLICE_MS);
    this.take = { recorder, sink, stream };
    return { ok: true };
  }

  private async end(take: Take, save: boolean): Promise<CameraAnswer> {
    await stopMediaRecorder(take.recorder, this.services);
    for (const track of take.stream.getTracks()) track.stop();
    if (!save) return { ok: true };
    try {
      const finished = await take.sink.finish();
      return finished === null ? { ok: false, error: NO_VIDEO } : { ok: true };
    } catch (error) {
      return { ok: false, error: failureText(error, NOT_SAVED) };
    }
  }

  /** The view goes away: the recorder stops (a last piece may still be sent), the take is not finished. */
  dispose(): void {
    const take = this.take;
    this.take = null;
    if (take === null) return;
    if (take.recorder.state !== 'inactive') {
      try {
        take.recorder.stop();
      } catch {
        // Already stopping; nothing more to do for a view that goes.
      }
    }
    for (const track of take.stream.getTracks()) track.stop();
  }
}
