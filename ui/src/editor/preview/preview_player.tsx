import { type ReactNode, useCallback, useEffect, useRef, useState } from 'react';
import { cn } from '../../common/ui/cn';
import type { WorkingEditState } from '../model/edit_state_types';
import type { EditTimelineMap } from '../model/edit_timeline';
import { aspect_ratio } from '../model/output_aspect';
import { camera_box, crop_clip, screen_box } from './layer_placement';
import { LAYERS_FAILED, type LayerState, type LayerStatus } from './layer_status';
import type { PlaybackController, PlaybackSnapshot } from './playback_controller';
import { type MonitorVolume, PlayerControls } from './player_controls';
import { recording_volume } from './recording_volume';

export interface PreviewPlayerProps {
  readonly controller: PlaybackController;
  readonly snapshot: PlaybackSnapshot;
  readonly map: EditTimelineMap;
  readonly editState: WorkingEditState;
  readonly screenUrl: string;
  /** The camera layer's address when the project has separate layers. */
  readonly cameraUrl: string | null;
  readonly sourceWidth: number;
  readonly sourceHeight: number;
  /** The width the preview frame is drawn at, in px. */
  readonly width: number;
  readonly onLayerStatus: (status: LayerStatus) => void;
  /** Drawn over the layers, in the frame's box (overlays, placement targets). */
  readonly children?: ReactNode;
}

function useLayerState(initial: LayerState): [LayerState, { onLoadedData: () => void; onError: () => void }] {
  const [state, setState] = useState(initial);
  return [state, { onLoadedData: () => setState('ready'), onError: () => setState('error') }];
}

/**
 * The live preview: the recording's video elements placed as the edit places them, kept to the
 * edit by the playback controller, with the player's controls under the frame.
 */
export function PreviewPlayer(props: PreviewPlayerProps) {
  const { controller, editState, map } = props;
  const frame = useRef<HTMLDivElement>(null);
  const camera = useRef<HTMLVideoElement>(null);
  const [monitor, setMonitor] = useState<MonitorVolume>({ volume: 1, muted: false });
  const [speed, setSpeed] = useState(1);
  const [naturalAspect, setNaturalAspect] = useState<number | null>(null);
  const [screenState, screenEvents] = useLayerState('loading');
  const [cameraState, cameraEvents] = useLayerState(props.cameraUrl === null ? 'missing' : 'loading');

  const sourceAspect = naturalAspect ?? aspect_ratio(null, props.sourceWidth, props.sourceHeight);
  const frameAspect = editState.outputAspect !== undefined ? aspect_ratio(editState.outputAspect) : sourceAspect;
  const showCamera = props.cameraUrl !== null && editState.camera !== undefined && cameraState !== 'error';
  const { onLayerStatus } = props;
  const attachPrimary = useCallback((video: HTMLVideoElement | null) => controller.attachPrimary(video), [controller]);

  useEffect(() => onLayerStatus({ screen: screenState, camera: cameraState }), [onLayerStatus, screenState, cameraState]);

  useEffect(() => {
    const video = camera.current;
    if (video === null || !showCamera) return;
    return controller.attachLayer(video);
  }, [controller, showCamera]);

  const primary = controller.video();
  useEffect(() => {
    if (primary === null) return;
    primary.playbackRate = speed;
    if (camera.current !== null) camera.current.playbackRate = speed;
  }, [primary, speed]);

  // The recording's own level with its fades, times the monitor's, applied only when it moved.
  useEffect(() => {
    if (primary === null) return;
    let handle = requestAnimationFrame(function apply() {
      const { volume, muted } = recording_volume(editState.audio, map, controller.currentMs(), monitor);
      if (Math.abs(primary.volume - volume) > 0.002) primary.volume = volume;
      if (primary.muted !== muted) primary.muted = muted;
      handle = requestAnimationFrame(apply);
    });
    return () => cancelAnimationFrame(handle);
  }, [primary, editState.audio, map, controller, monitor]);

  const screen = screen_box(frameAspect, sourceAspect, editState.screen);
  const bubble = editState.camera !== undefined ? camera_box(frameAspect, editState.camera) : null;
  return (
    <div className="flex flex-col items-center gap-2" style={{ width: props.width }} data-preview>
      <div
        ref={frame}
        className="relative w-full overflow-hidden rounded-md bg-black shadow-dialog ring-1 ring-white/10"
        style={{ aspectRatio: String(frameAspect) }}
        data-preview-frame
      >
        <video
          ref={attachPrimary}
          src={props.screenUrl}
          preload="auto"
          playsInline
          className="absolute object-fill"
          style={{
            left: `${screen.left}%`,
            top: `${screen.top}%`,
            width: `${screen.width}%`,
            height: `${screen.height}%`,
            clipPath: crop_clip(editState.crop, editState.screen.cornerRadius),
          }}
          onLoadedMetadata={(event) => {
            const { videoWidth, videoHeight } = event.currentTarget;
            if (videoWidth > 0 && videoHeight > 0) setNaturalAspect(videoWidth / videoHeight);
          }}
          {...screenEvents}
          data-layer="screen"
        />
        {props.cameraUrl !== null && bubble !== null && (
          <video
            ref={camera}
            src={props.cameraUrl}
            preload="auto"
            muted
            playsInline
            className={cn('absolute object-cover', (!showCamera || editState.camera?.visible === false) && 'invisible')}
            style={{
              left: `${bubble.left}%`,
              top: `${bubble.top}%`,
              width: `${bubble.width}%`,
              height: `${bubble.height}%`,
              borderRadius: bubble.radius,
              border: `${editState.camera?.strokeWidth ?? 0}px solid ${editState.camera?.strokeColor ?? 'transparent'}`,
              transform: editState.camera?.mirror === true ? 'scaleX(-1)' : undefined,
            }}
            {...cameraEvents}
            data-layer="camera"
          />
        )}
        {props.children}
        {cameraState === 'error' && (
          <p className="absolute top-3 left-3 rounded-sm bg-black/70 px-2 py-1 text-xs text-white" data-layer-note>
            {LAYERS_FAILED}
          </p>
        )}
      </div>
      <div className="w-full">
        <PlayerControls
          controller={controller}
          snapshot={props.snapshot}
          map={map}
          monitor={monitor}
          onMonitorChange={setMonitor}
          speed={speed}
          onSpeedChange={setSpeed}
          onFullscreen={() => void frame.current?.requestFullscreen().catch(() => undefined)}
        />
      </div>
    </div>
  );
}
