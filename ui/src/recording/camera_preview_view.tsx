import { useCallback, useEffect, useRef, useState } from 'react';
import { useListen } from '../common/use_listen';
import { dragRegion } from '../common/ui/drag_region';
import { useWindowServices } from '../desktop/window_context';
import { fragmentQuery } from './fragment_query';
import { PANEL_BACKDROP, useTransparentPage } from '../common/transparent_page';
import { useCameraRecording } from './use_camera_recording';

const CAMERA_DEVICE = 'camera-device';
const CAMERA_UNAVAILABLE = 'Camera unavailable';

function cameraConstraints(deviceId: string): MediaStreamConstraints {
  return {
    video: {
      ...(deviceId === '' ? {} : { deviceId: { exact: deviceId } }),
      width: { ideal: 1280 },
      height: { ideal: 720 },
      frameRate: { ideal: 30 },
    },
    audio: false,
  };
}

/** The camera-preview window: the camera in a circle the user drags around, recorded on command. */
export function CameraPreviewView() {
  useTransparentPage(PANEL_BACKDROP);
  const { bridge } = useWindowServices();
  const [deviceId, setDeviceId] = useState(() => fragmentQuery(window.location.hash).get('device') ?? '');
  const [stream, setStream] = useState<MediaStream | null>(null);
  const [unavailable, setUnavailable] = useState(false);
  const current = useRef<MediaStream | null>(null);
  const video = useRef<HTMLVideoElement>(null);

  const listenDevice = useCallback(
    (handler: (payload: unknown) => void) => bridge.listen(CAMERA_DEVICE, (message) => handler(message.payload)),
    [bridge],
  );
  useListen(listenDevice, (payload) => setDeviceId(typeof payload === 'string' ? payload : ''));

  useEffect(() => {
    let superseded = false;
    current.current?.getTracks().forEach((track) => track.stop());
    current.current = null;
    setStream(null);
    navigator.mediaDevices.getUserMedia(cameraConstraints(deviceId)).then(
      (opened) => {
        if (superseded) {
          opened.getTracks().forEach((track) => track.stop());
          return;
        }
        current.current = opened;
        setStream(opened);
        setUnavailable(false);
      },
      () => {
        if (!superseded) setUnavailable(true);
      },
    );
    return () => {
      superseded = true;
    };
  }, [deviceId]);

  useEffect(
    () => () => {
      current.current?.getTracks().forEach((track) => track.stop());
      current.current = null;
    },
    [],
  );

  useEffect(() => {
    if (video.current !== null) video.current.srcObject = stream;
  }, [stream]);

  useCameraRecording(() => current.current);

  return (
    <div data-view="CameraPreviewView" {...dragRegion('deep')} className="grid h-screen w-screen cursor-grab place-items-center bg-transparent">
      <div {...dragRegion('deep')} className="h-[200px] w-[200px] overflow-hidden rounded-full bg-slate-900 shadow-[0_2px_6px_rgba(0,0,0,0.35)] ring-4 ring-white/90">
        {unavailable ? (
          <div {...dragRegion('deep')} className="grid h-full place-items-center px-6 text-center text-xs text-slate-300">
            {CAMERA_UNAVAILABLE}
          </div>
        ) : (
          <video
            ref={video}
            autoPlay
            muted
            playsInline
            className="pointer-events-none h-full w-full object-cover"
            style={{ transform: 'scaleX(-1)' }}
          />
        )}
      </div>
    </div>
  );
}
