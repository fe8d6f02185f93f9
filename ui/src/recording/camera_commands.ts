import type { InterfaceEvent } from '../desktop/interface_events';

/** What the recorder asks of the camera-preview window's camera take. */
export type CameraAction = 'start' | 'pause' | 'resume' | 'stop' | 'discard';

export interface CameraCommand {
  readonly action: CameraAction;
  /** Only with "start": the project whose camera layer is recorded. */
  readonly projectId?: string;
}

export interface CameraCommandResult {
  readonly ok: boolean;
  readonly error?: string;
  /** The camera-preview window no longer exists. */
  readonly closed?: boolean;
}

export const CAMERA_COMMAND_TIMEOUT_MS = 6000;
export const CAMERA_STOP_TIMEOUT_MS = 120_000;
const RESEND_INTERVAL_MS = 400;

export const CAMERA_PREVIEW_WINDOW = 'camera-preview';
const CAMERA_RECORD = 'camera-record';
const CAMERA_RECORD_REPLY = 'camera-record-reply';

export const PREVIEW_CLOSED = 'The camera preview was closed during the recording';
const PREVIEW_UNREACHABLE = 'The camera preview could not be reached';
const PREVIEW_SILENT = 'The camera preview did not answer';

/** What sendCameraCommand needs of the window's client. */
export interface CameraChannel {
  windowExists(label: string): Promise<boolean>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  emitTo(label: string, event: InterfaceEvent, payload: unknown): Promise<void>;
  randomId(): string;
  setTimer(callback: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
  setRepeat(callback: () => void, ms: number): unknown;
  clearRepeat(handle: unknown): void;
}

function readReply(payload: unknown): { requestId: unknown; ok: boolean; error?: string } | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { requestId, ok, error } = payload as Record<string, unknown>;
  if (typeof ok !== 'boolean') return null;
  return { requestId, ok, ...(typeof error === 'string' ? { error } : {}) };
}

/**
 * Sends a camera command to the camera-preview window, again every 400 ms until it answers,
 * and resolves with its answer, or with a failure when the window is gone, cannot be reached or
 * stays silent for `timeoutMs`. Never rejects.
 */
export async function sendCameraCommand(
  channel: CameraChannel,
  command: CameraCommand,
  timeoutMs: number,
): Promise<CameraCommandResult> {
  if (command.action !== 'start') {
    const exists = await channel.windowExists(CAMERA_PREVIEW_WINDOW).catch(() => false);
    if (!exists) return { ok: false, closed: true, error: PREVIEW_CLOSED };
  }
  const requestId = channel.randomId();
  return new Promise<CameraCommandResult>((resolve) => {
    let settled = false;
    let unlisten: (() => void) | null = null;
    let repeat: unknown = null;
    let timer: unknown = null;
    const settle = (result: CameraCommandResult) => {
      if (settled) return;
      settled = true;
      if (repeat !== null) channel.clearRepeat(repeat);
      if (timer !== null) channel.clearTimer(timer);
      unlisten?.();
      resolve(result);
    };
    timer = channel.setTimer(() => settle({ ok: false, error: PREVIEW_SILENT }), timeoutMs);
    channel
      .listen(CAMERA_RECORD_REPLY, (payload) => {
        const reply = readReply(payload);
        if (reply === null || reply.requestId !== requestId) return;
        settle({ ok: reply.ok, ...(reply.error !== undefined ? { error: reply.error } : {}) });
      })
      .then(
        (remove) => {
          if (settled) {
            remove();
            return;
          }
          unlisten = remove;
          const send = () => {
            // A lost send is made good by the next one.
            channel.emitTo(CAMERA_PREVIEW_WINDOW, CAMERA_RECORD, { requestId, command }).catch(() => undefined);
          };
          send();
          repeat = channel.setRepeat(send, RESEND_INTERVAL_MS);
        },
        () => settle({ ok: false, error: PREVIEW_UNREACHABLE }),
      );
  });
}
