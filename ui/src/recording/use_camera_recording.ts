import { useEffect, useState } from 'react';
import { useWindowServices } from '../desktop/window_context';
import type { CameraCommand } from './camera_commands';
import { CameraTakes, type TakeRecorder, type TakeStream } from './camera_take';

const CAMERA_RECORD = 'camera-record';
const CAMERA_RECORD_REPLY = 'camera-record-reply';
const RECORDER_WINDOW = 'recorder';

function readRequest(payload: unknown): { requestId: string; command: CameraCommand } | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { requestId, command } = payload as { requestId?: unknown; command?: unknown };
  if (typeof requestId !== 'string' || requestId === '' || typeof command !== 'object' || command === null) return null;
  const { action, projectId } = command as { action?: unknown; projectId?: unknown };
  if (action !== 'start' && action !== 'pause' && action !== 'resume' && action !== 'stop' && action !== 'discard') return null;
  return { requestId, command: { action, ...(typeof projectId === 'string' ? { projectId } : {}) } };
}

/**
 * Answers the recorder window's camera commands while the view lives, recording the current
 * preview stream (read through `previewStream` at each start) into the project.
 */
export function useCameraRecording(previewStream: () => MediaStream | null): void {
  const { desktop_api: api, bridge } = useWindowServices();
  const [takes] = useState(
    () =>
      new CameraTakes({
        previewStream: () => previewStream() as TakeStream | null,
        recorderSupport: typeof MediaRecorder === 'undefined' ? undefined : MediaRecorder,
        createRecorder: (stream, options) => new MediaRecorder(stream as MediaStream, options) as unknown as TakeRecorder,
        target: (projectId) => ({
          append: (name, offset, blob) => api.appendCameraChunk(projectId, name, offset, blob),
          finish: (name, size) => api.finishCameraLayer(projectId, name, size),
        }),
        setTimer: (callback, ms) => window.setTimeout(callback, ms),
        clearTimer: (handle) => window.clearTimeout(handle as number),
      }),
  );
  useEffect(() => {
    const removal = bridge.listen(CAMERA_RECORD, (message) => {
      const request = readRequest(message.payload);
      // A request without an id or with an unknown action cannot be answered to anyone.
      if (request === null) return;
      void takes.answer(request.requestId, request.command).then((answer) =>
        bridge.emitTo(RECORDER_WINDOW, CAMERA_RECORD_REPLY, { ...answer, requestId: request.requestId }).catch(() => undefined),
      );
    });
    return () => {
      void removal.then((unlisten) => unlisten(), () => undefined);
      takes.dispose();
    };
  }, [bridge, takes]);
}
