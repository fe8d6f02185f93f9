import type { EventMessage, Unlisten } from '../desktop/event_channel';
import type { InterfaceEvent } from '../desktop/interface_events';

export type RecordingStatus = 'ready' | 'recording' | 'paused' | 'stopped';
export type TeleprompterNotice = 'loaded' | 'closed';

/** What the bar and the teleprompter need of the window's bridge. */
export interface EventBridge {
  listen(event: string, handler: (message: EventMessage) => void): Promise<Unlisten>;
  emitTo(label: string, event: InterfaceEvent, payload?: unknown): Promise<void>;
}

const RECORDER = 'recorder';
const TELEPROMPTER = 'teleprompter';
const STATUS: InterfaceEvent = 'teleprompter-status';
const NOTICE: InterfaceEvent = 'teleprompter-notice';
const SAVE: InterfaceEvent = 'teleprompter-save';
const SAVED: InterfaceEvent = 'teleprompter-saved';
const SAVE_TIMEOUT_MS = 2000;

function member(payload: unknown, key: string): unknown {
  return typeof payload === 'object' && payload !== null ? (payload as Record<string, unknown>)[key] : undefined;
}

function isStatus(value: unknown): value is RecordingStatus {
  return value === 'ready' || value === 'recording' || value === 'paused' || value === 'stopped';
}

// A teleprompter that is not open has nobody to tell; that is no failure.
const ignore = () => undefined;

export function sendTeleprompterStatus(bridge: EventBridge, status: RecordingStatus): void {
  bridge.emitTo(TELEPROMPTER, STATUS, { status }).catch(ignore);
}

export function onTeleprompterStatus(bridge: EventBridge, callback: (status: RecordingStatus) => void) {
  return bridge.listen(STATUS, (message) => {
    const status = member(message.payload, 'status');
    if (isStatus(status)) callback(status);
  });
}

export function sendTeleprompterNotice(bridge: EventBridge, kind: TeleprompterNotice): void {
  bridge.emitTo(RECORDER, NOTICE, { kind }).catch(ignore);
}

/** Passes every notice on; anything but "loaded" means the teleprompter went away. */
export function onTeleprompterNotice(bridge: EventBridge, callback: (kind: string) => void) {
  return bridge.listen(NOTICE, (message) => {
    const kind = member(message.payload, 'kind');
    callback(typeof kind === 'string' ? kind : 'closed');
  });
}

export interface TimerFunctions {
  setTimer(callback: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

const browserTimers: TimerFunctions = {
  setTimer: (callback, ms) => setTimeout(callback, ms),
  clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/**
 * Asks the teleprompter to save its take into the project and resolves once it says so, after
 * `timeoutMs`, or at once when it cannot be reached. Never rejects.
 */
export function requestTeleprompterSave(
  bridge: EventBridge,
  projectId: string,
  timeoutMs: number = SAVE_TIMEOUT_MS,
  timers: TimerFunctions = browserTimers,
): Promise<void> {
  return new Promise<void>((resolve) => {
    let settled = false;
    let unlisten: Unlisten | null = null;
    const settle = () => {
      if (settled) return;
      settled = true;
      timers.clearTimer(timer);
      unlisten?.();
      resolve();
    };
    const timer = timers.setTimer(settle, timeoutMs);
    bridge
      .listen(SAVED, (message) => {
        if (member(message.payload, 'projectId') === projectId) settle();
      })
      .then((remove) => {
        if (settled) return remove();
        unlisten = remove;
        bridge.emitTo(TELEPROMPTER, SAVE, { projectId }).catch(settle);
      }, settle);
  });
}

/** Runs `handler` for every save request and answers each, whether the handler succeeded or not. */
export function serveTeleprompterSave(bridge: EventBridge, handler: (projectId: string) => Promise<void> | void) {
  return bridge.listen(SAVE, (message) => {
    const projectId = member(message.payload, 'projectId');
    if (typeof projectId !== 'string') return;
    const answer = () => {
      bridge.emitTo(RECORDER, SAVED, { projectId }).catch(ignore);
    };
    Promise.resolve()
      .then(() => handler(projectId))
      .then(answer, answer);
  });
}
