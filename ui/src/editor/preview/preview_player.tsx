import { type DragEvent, type ReactNode, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Point } from '../../common/frame_paint';
import { cn } from '../../common/ui/cn';
import { PortalContainer } from '../../common/ui/portal_container';
import { draw_overlays } from '../../render/overlays';
import { camera_bubble, needs_cutout } from '../../render/camera_layout';
import { frame_geometry } from '../../render/frame_geometry';
import { prepare_render_input } from '../../render/render_input';
import type { FrameGeometry, RenderSources } from '../../render/render_types';
import { source_facts } from '../../render/source_facts';
import { draw_title_overlay, title_visible_time } from '../../render/titles/title_draw';
import { app_config } from '../../desktop/app_config';
import type { OverlayObject, WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import { visible_layers } from '../../edit_model/tracks/overlay_layers';
import { item_track_locked } from '../../edit_model/tracks/overlay_tracks';
import type { Selection } from '../shell/editor_document';
import { type DraggableTile, insert_tile_of } from '../timeline/insert_drag';
import { frame_background_css, frame_css_shadow, frame_style_geometry } from '../../edit_model/look/frame_style';
import { aspect_ratio } from '../../edit_model/look/output_aspect';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import { CompositorCanvas } from './compositor_canvas';
import { useOverlayMedia } from './use_overlay_media';
import { sync_media_playback } from '../../render/media/media_playback';
import type { MediaRecord } from '../../render/media/media_source_types';
import { LAYOUT_FRAME_HEIGHT, layer_styles } from './layer_layout';
import { type CutoutPainted, paint_cutout } from './cutout_canvas';
import { LAYERS_FAILED, type LayerState, type LayerStatus } from './layer_status';
import { useCutoutRenderer } from './use_cutout_renderer';
import { InteractionLayer } from './interaction_layer';
import { type HitTarget, hit_targets, middle_taken } from './hit_targets';
import { key_badge_rect } from '../../render/interaction_draw';
import { frame_point } from '../../render/point_mapping';
import { text_overlay_box } from '../../render/text_overlay_draw';
import type { DecodedAudioCache } from '../export/mix/clip_audio';
import { ducking_ranges } from '../export/mix/mix_gain';
import { mix_plan } from '../export/mix/mix_plan';
import { audio_tracks } from '../../edit_model/audio/audio_tracks';
import { source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import { clip_cues } from './clip_playback';
import { caption_line_at, caption_line_style } from './caption_line';
import { caption_look } from '../../render/captions/caption_look';
import { burned_in_caption_overlays } from '../export/captions/burned_in_captions';
import { normalize_caption_cues } from '../../edit_model/captions/caption_cues';
import { is_record } from '../../edit_model/state/edit_values';
import { CENTER_PLAY_BUTTON_SIZE, CenterPlayButton } from './center_play_button';
import { PreviewClipPlayer } from './clip_player';
import { audio_clip_address } from '../../edit_model/audio/clip_addresses';
import { camera_draggable, click_point, drop_point, type Placement, type PreviewDrag, with_drag, zoom_focus_point } from './placement';
import { monitor_key, titles_key } from './overlay_keys';
import { overlay_time } from './playback_rules';
import type { PlaybackController, PlaybackSnapshot } from './playback_controller';
import { type MonitorVolume, PlayerControls } from './player_controls';
import { recording_volume } from './recording_volume';
import { useAnimationFrame } from './use_animation_frame';
import { useFullscreenControls } from './use_fullscreen_controls';

const NO_ADDRESSES: ReadonlyMap<string, string> = new Map();

export interface PreviewPlayerProps {
  readonly controller: PlaybackController;
  readonly snapshot: PlaybackSnapshot;
  readonly map: EditTimelineMap;
  readonly editState: WorkingEditState;
  readonly zoomEffects: readonly ZoomEffect[];
  readonly cursorSamples: readonly (readonly number[])[];
  /** The recording's caption track as stored, if it has one. */
  readonly captions: unknown;
  readonly screenUrl: string;
  /** The camera layer's address when the project has separate layers. */
  readonly cameraUrl: string | null;
  readonly sourceWidth: number;
  readonly sourceHeight: number;
  /** The width the preview frame is drawn at, in px. */
  readonly width: number;
  readonly onLayerStatus: (status: LayerStatus) => void;
  readonly interaction: PreviewInteraction;
  /** Decoded sound of the audio clips, shared with the timeline's waveforms. */
  readonly audioCache: DecodedAudioCache;
  /** Where the audio clips' sounds of the library are, by media id (built-in effects need none). */
  readonly audioAddresses?: ReadonlyMap<string, string> | undefined;
  /** The addresses of the media overlays' files by media id, as the library's media answers them. */
  readonly overlayMedia?: ReadonlyMap<string, MediaRecord> | undefined;
  readonly children?: ReactNode;
}

/** What the user does on the picture, and what the editor makes of it. */
export interface PreviewInteraction {
  readonly placement: Placement | null;
  /** The placement's point picked: a zoom focus or a click's point, mapped as each is stored. */
  readonly onPlace: (placement: Placement, point: Point) => void;
  readonly selection: Selection | null;
  /** The objects tool is open: objects are moved by dragging them. */
  readonly objectEditing: boolean;
  readonly cameraTool: boolean;
  readonly onSelect: (selection: Selection) => void;
  readonly onMoveObject: (id: string, point: Point) => void;
  readonly onMoveCamera: (point: Point) => void;
  /** An Insert tile dropped on the picture: the point of the picture, and the same point as a click stores it. */
  readonly onDropTile: (tile: DraggableTile, point: Point, clickPoint: Point) => void;
}

function useLayerState(initial: LayerState): [LayerState, { onLoadedData: () => void; onError: () => void }] {
  const [state, setState] = useState(initial);
  return [state, { onLoadedData: () => setState('ready'), onError: () => setState('error') }];
}

function picture(video: HTMLVideoElement | null) {
  return video === null ? null : { image: video, width: video.videoWidth, height: video.videoHeight };
}

const NO_RECORDS: ReadonlyMap<string, MediaRecord> = new Map();

// Clips follow the overlays as they are now (a changed trim or speed), not as they were opened.
function objects_by_id(objects: readonly OverlayObject[]): ReadonlyMap<string, OverlayObject> {
  return new Map(objects.map((object) => [object.id, object]));
}

// The browser rewrites style values in its own form, so what was written last is kept to compare
// with: a style written again unchanged would still cost a style and layout pass per frame.
function write_style(written: WeakMap<HTMLElement, Record<string, string>>, element: HTMLElement | null, styles: Readonly<Record<string, string>>): void {
  if (element === null) return;
  const last = written.get(element) ?? {};
  for (const [name, value] of Object.entries(styles)) {
    if (last[name] === value) continue;
    element.style.setProperty(name, value);
    last[name] = value;
  }
  written.set(element, last);
}

// CSS property names as React takes them.
function style_object(styles: Readonly<Record<string, string>>): Record<string, string> {
  return Object.fromEntries(Object.entries(styles).map(([name, value]) => [name.replace(/-([a-z])/g, (_m, letter: string) => letter.toUpperCase()), value]));
}

// The caption line written straight to the page, only when what it shows changes.
function show_caption(line: HTMLParagraphElement | null, shown: { current: string | null }, state: ReturnType<typeof caption_line_at>, highlight: string): void {
  if (line === null) return;
  const key = state?.key ?? null;
  if (key === shown.current) return;
  shown.current = key;
  line.style.display = state === null ? 'none' : '';
  if (state === null) return;
  line.replaceChildren(
    ...state.words.flatMap((word, index) => {
      const span = document.createElement('span');
      span.textContent = word;
      if (state.current >= 0 && index <= state.current) span.style.color = highlight;
      return index === 0 ? [span] : [document.createTextNode(' '), span];
    }),
  );
}

/**
 * The live preview: the recording's video elements placed frame by frame where the compositor
 * puts them, the overlays and titles drawn by the compositor above them, and the player's controls.
 */
export function PreviewPlayer(props: PreviewPlayerProps) {
  const { controller, map, zoomEffects, interaction } = props;
  const [drag, setDrag] = useState<PreviewDrag | null>(null);
  // Texts and key badges are measured as the compositor lays them out, on a canvas of its own.
  const [measuring] = useState(() => document.createElement('canvas').getContext('2d')!);
  const editState = useMemo(() => with_drag(props.editState, drag), [props.editState, drag]);
  const frame = useRef<HTMLDivElement>(null);
  const zoomLayer = useRef<HTMLDivElement>(null);
  const frameShadow = useRef<HTMLDivElement>(null);
  const screenVideo = useRef<HTMLVideoElement | null>(null);
  const written = useRef(new WeakMap<HTMLElement, Record<string, string>>());
  const camera = useRef<HTMLVideoElement>(null);
  const [monitor, setMonitor] = useState<MonitorVolume>({ volume: 1, muted: false });
  const [speed, setSpeed] = useState(1);
  const [naturalAspect, setNaturalAspect] = useState<number | null>(null);
  const [screenState, screenEvents] = useLayerState('loading');
  const [cameraState, cameraEvents] = useLayerState(props.cameraUrl === null ? 'missing' : 'loading');
  const { onLayerStatus } = props;
  const attachPrimary = useCallback(
    (video: HTMLVideoElement | null) => {
      screenVideo.current = video;
      controller.attachPrimary(video);
    },
    [controller],
  );

  const separate = props.cameraUrl !== null && cameraState === 'ready' && screenState === 'ready';
  // Captions the export burns in are drawn on the monitor as it draws them; others show as a line of the page.
  const captions = useMemo(() => {
    const track = props.captions;
    const burnedIn = burned_in_caption_overlays(track, map.sourceDurationMs);
    const cues = burnedIn.length > 0 || !is_record(track) ? [] : normalize_caption_cues(track.cues, map.sourceDurationMs);
    return { burnedIn, cues, look: caption_look(is_record(track) ? track.style : null) };
  }, [props.captions, map.sourceDurationMs]);
  const captionLine = useRef<HTMLParagraphElement>(null);
  const captionShown = useRef<string | null>(null);
  const input = useMemo(
    () => prepare_render_input({ editState, durationMs: map.sourceDurationMs, separateLayers: props.cameraUrl !== null, zoomEffects, captions: captions.burnedIn, cursorTrack: props.cursorSamples }),
    [editState, map.sourceDurationMs, props.cameraUrl, zoomEffects, captions.burnedIn, props.cursorSamples],
  );
  // The audio tracks' clips, played through WebAudio beside the video when the edit has any.
  const mix = useMemo(() => {
    if (!audio_tracks(editState).some((track) => track.items.length > 0)) return null;
    const plan = mix_plan(editState, map.sourceDurationMs);
    return { plan, ranges: ducking_ranges(plan) };
  }, [editState, map.sourceDurationMs]);
  // The player asks for a clip's address when it first sounds, so it reads the latest addresses.
  const audioAddresses = useRef<ReadonlyMap<string, string>>(NO_ADDRESSES);
  audioAddresses.current = props.audioAddresses ?? NO_ADDRESSES;
  const [clipPlayer] = useState(() => new PreviewClipPlayer(props.audioCache, (mediaId) => audio_clip_address(mediaId, audioAddresses.current)));
  useEffect(() => () => clipPlayer.dispose(), [clipPlayer]);
  const playing = props.snapshot.playing;
  useEffect(() => {
    if (playing && mix !== null) clipPlayer.start();
  }, [clipPlayer, playing, mix]);
  const overlayMedia = useOverlayMedia(editState, props.overlayMedia ?? NO_RECORDS);
  const objectsById = useMemo(() => objects_by_id(editState.objects), [editState.objects]);
  const version = useRef({ input, media: overlayMedia.version, count: 0 });
  if (version.current.input !== input || version.current.media !== overlayMedia.version) version.current = { input, media: overlayMedia.version, count: version.current.count + 1 };

  const sourceAspect = naturalAspect ?? aspect_ratio(null, props.sourceWidth, props.sourceHeight);
  const frameAspect = editState.outputAspect !== undefined ? aspect_ratio(editState.outputAspect) : sourceAspect;
  const cutout = useCutoutRenderer(props.cameraUrl !== null && needs_cutout(input.state.layoutSegments ?? []));
  const cutoutCanvas = useRef<HTMLCanvasElement>(null);
  const cutoutPainted = useRef<CutoutPainted>({ timeS: Number.NaN, width: 0, height: 0 });
  const sources = (): RenderSources => {
    const primary = picture(screenVideo.current);
    const layers = separate ? { screen: primary, camera: picture(camera.current), cutout: cutout.renderer } : { primary };
    return { ...layers, media: overlayMedia.sources };
  };
  const geometryAt = (width: number, height: number, t: number): FrameGeometry => frame_geometry(input, { width, height, sourceTimeMs: t }, source_facts(sources()));

  useEffect(() => onLayerStatus({ screen: screenState, camera: cameraState, cutout: cutout.status }), [onLayerStatus, screenState, cameraState, cutout.status]);
  useEffect(() => {
    const video = camera.current;
    if (video === null || props.cameraUrl === null) return;
    return controller.attachLayer(video);
  }, [controller, props.cameraUrl]);
  const primary = controller.video();
  useEffect(() => {
    if (primary === null) return;
    primary.playbackRate = speed;
    if (camera.current !== null) camera.current.playbackRate = speed;
  }, [primary, speed]);

  useAnimationFrame(() => {
    let pending = false;
    const t = controller.currentMs();
    if (overlayMedia.videos.length > 0) sync_media_playback(overlayMedia.videos, t, { playing: controller.state().playing, rate: speed, muted: monitor.muted, volume: monitor.volume }, objectsById);
    const geometry = geometryAt(LAYOUT_FRAME_HEIGHT * frameAspect, LAYOUT_FRAME_HEIGHT, t);
    const styles = layer_styles(geometry, sourceAspect, editState.crop, editState.screen.cornerRadius, separate);
    write_style(written.current, zoomLayer.current, { transform: styles.zoom, 'clip-path': styles.stageClip });
    if (styles.shadow !== null) write_style(written.current, frameShadow.current, { ...styles.shadow, 'border-radius': styles.shadow.borderRadius });
    write_style(written.current, screenVideo.current, { left: styles.screen.left, top: styles.screen.top, width: styles.screen.width, height: styles.screen.height, 'clip-path': styles.screen.clipPath, opacity: styles.screen.opacity });
    if (styles.camera !== null) {
      // A hidden camera still shows faintly while it is dragged, so the user sees where it goes.
      const opacity = !separate ? '0' : drag?.kind === 'camera' ? String(Math.max(0.35, Number(styles.camera.opacity))) : styles.camera.opacity;
      write_style(written.current, camera.current, { ...styles.camera, 'border-radius': styles.camera.borderRadius, opacity });
    }
    // The cut-out share of the camera, drawn by the renderer on a canvas in the camera's place.
    const cut = cutoutCanvas.current;
    if (cut !== null) {
      const place = styles.camera;
      const layout = geometry.layoutFrame;
      const renderer = separate ? cutout.renderer : null;
      const share = layout?.cutout ?? 0;
      if (place === null || layout === null || renderer === null || share <= 0.001) {
        write_style(written.current, cut, { opacity: '0' });
      } else {
        write_style(written.current, cut, { left: place.left, top: place.top, width: place.width, height: place.height, opacity: (layout.cameraOpacity * share).toFixed(3) });
        if (camera.current !== null) pending = paint_cutout(cut, camera.current, renderer, editState.camera?.mirror === true, cutoutPainted.current);
      }
    }
    const video = screenVideo.current;
    if (video !== null) {
      const { volume, muted } = recording_volume(editState.audio, map, t, monitor);
      if (Math.abs(video.volume - volume) > 0.002) video.volume = volume;
      if (video.muted !== muted) video.muted = muted;
    }
    if (captions.cues.length > 0) show_caption(captionLine.current, captionShown, caption_line_at(captions.cues, captions.look, Math.round(t)), captions.look.highlightColor);
    const monitorGain = monitor.muted ? 0 : monitor.volume;
    clipPlayer.frame(mix === null ? [] : clip_cues(mix.plan, source_to_edited_ms(map, t), monitorGain, mix.ranges), controller.movingRate());
    // A cut-out whose mask was not ready is painted again on the next frame.
    return pending;
  }, controller);

  const layers = () => visible_layers(input.state, input.layers);
  // Edit times are whole milliseconds; the element's clock is not, and an item made at the playhead must show there.
  const edit_time = () => overlay_time(map, Math.round(controller.currentMs()));
  const { clicksEnabled, keysEnabled } = input.state.interactions;
  const camera_style = editState.camera;
  const frameStyle = editState.frameStyle;
  const player = useRef<HTMLDivElement>(null);
  const screen = useFullscreenControls(player, props.snapshot.playing);
  // The picture's width as shown: the editor's box, or the screen in fullscreen.
  const shownWidth = screen.screenSize !== null ? Math.min(screen.screenSize.width, screen.screenSize.height * frameAspect) : props.width;
  const shownHeight = shownWidth / frameAspect;
  // What the pointer can touch while paused, at the resting playhead.
  const restingMs = edit_time();
  const restingGeometry = () => geometryAt(LAYOUT_FRAME_HEIGHT * frameAspect, LAYOUT_FRAME_HEIGHT, controller.currentMs());
  const paused = !props.snapshot.playing;
  const W = LAYOUT_FRAME_HEIGHT * frameAspect;
  const targets = paused
    ? hit_targets(layers(), restingMs, { clicks: clicksEnabled, keys: keysEnabled }, {
        width: W,
        height: LAYOUT_FRAME_HEIGHT,
        text: (text) => text_overlay_box(measuring, text, W, LAYOUT_FRAME_HEIGHT, editState.outputAspect !== undefined),
        key: (key) => key_badge_rect(measuring, key, input.state.interactions.keyStyle, W, LAYOUT_FRAME_HEIGHT),
        clickPoint: (click) => (editState.outputAspect !== undefined ? frame_point(restingGeometry(), click) : click),
      })
    : [];
  const movable = (target: HitTarget) => interaction.objectEditing && target.kind === 'object' && !item_track_locked(editState, { group: 'object', id: target.id });
  const objectAt = (id: string) => {
    const object = editState.objects.find((entry) => entry.id === id);
    return object === undefined ? null : { x: object.x, y: object.y };
  };
  const cameraTarget = (() => {
    if (!paused || !separate || !camera_draggable(interaction.cameraTool, editState.layoutSegments, restingMs)) return null;
    const placed = restingGeometry().camera;
    if (placed === null) return null;
    const rect = camera_bubble(placed, W, LAYOUT_FRAME_HEIGHT);
    return { x: rect.x / W, y: rect.y / LAYOUT_FRAME_HEIGHT, width: rect.width / W, height: rect.height / LAYOUT_FRAME_HEIGHT, centre: { x: editState.camera!.x, y: editState.camera!.y } };
  })();
  const aspectSet = editState.outputAspect !== undefined;
  const [dropping, setDropping] = useState(false);
  const dragOver = (event: DragEvent<HTMLDivElement>) => {
    if (insert_tile_of(event.dataTransfer.types) === null) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    setDropping(true);
  };
  const dropped = (event: DragEvent<HTMLDivElement>) => {
    setDropping(false);
    const tile = insert_tile_of(event.dataTransfer.types);
    if (tile === null) return;
    event.preventDefault();
    const point = drop_point(event.clientX, event.clientY, event.currentTarget.getBoundingClientRect());
    interaction.onDropTile(tile, point, click_point(restingGeometry(), point, aspectSet));
  };
  const picked = (point: Point) => {
    const placement = interaction.placement;
    if (placement === null) return;
    const geometry = restingGeometry();
    interaction.onPlace(placement, placement.kind === 'zoom-focus' ? zoom_focus_point(geometry, point) : click_point(geometry, point, aspectSet));
  };
  // A press must reach the item under it: no button in the middle while the picture is where
  // something is placed or moved, or while an item sits there.
  const middleFree = interaction.placement === null && !interaction.objectEditing && cameraTarget === null && !middle_taken(targets, { width: CENTER_PLAY_BUTTON_SIZE / shownWidth, height: CENTER_PLAY_BUTTON_SIZE / shownHeight });
  const frameShadowCss = frameStyle === undefined || (editState.outputFit === 'fill' && editState.outputAspect !== undefined) ? null : frame_css_shadow(frame_style_geometry(frameStyle, shownWidth, shownHeight));
  return (
    <PortalContainer.Provider value={screen.fullscreen ? player.current : null}>
      <div
        ref={player}
        className={cn('flex flex-col items-center', screen.fullscreen ? 'relative justify-center bg-black' : 'gap-2', screen.fullscreen && !screen.shown && 'cursor-none')}
        style={screen.fullscreen ? undefined : { width: props.width }}
        onPointerMove={screen.onPointerMove}
        data-preview
        data-fullscreen={screen.fullscreen ? 'true' : undefined}
      >
        <div
          ref={frame}
          className={cn('relative overflow-hidden bg-black', screen.fullscreen ? '' : 'w-full rounded-md shadow-dialog ring-1 ring-white/10', dropping && 'ring-2 ring-primary')}
          style={{ aspectRatio: String(frameAspect), ...(screen.screenSize !== null ? { width: shownWidth } : {}) }}
          onDragOver={dragOver}
          onDragLeave={() => setDropping(false)}
          onDrop={dropped}
          data-preview-frame
        >
          {frameStyle !== undefined && (
            <>
              <div className="absolute inset-0" style={{ background: frame_background_css(frameStyle.background) }} data-frame-background />
              {frameShadowCss !== null && <div ref={frameShadow} className="absolute" style={{ boxShadow: frameShadowCss }} data-frame-shadow />}
            </>
          )}
          <div ref={zoomLayer} className="absolute inset-0 origin-top-left" data-zoom-layer>
            <video
              ref={attachPrimary}
              src={props.screenUrl}
              preload="auto"
              playsInline
              className="absolute object-fill"
              onLoadedMetadata={(event) => {
                const { videoWidth, videoHeight } = event.currentTarget;
                if (videoWidth > 0 && videoHeight > 0) setNaturalAspect(videoWidth / videoHeight);
              }}
              {...screenEvents}
              data-layer="screen"
            />
          </div>
          {props.cameraUrl !== null && (
            <video
              ref={camera}
              src={props.cameraUrl}
              preload="auto"
              muted
              playsInline
              className="absolute object-cover"
              style={{
                opacity: 0,
                border: `${camera_style?.strokeWidth ?? 0}px solid ${camera_style?.strokeColor ?? 'transparent'}`,
                transform: camera_style?.mirror === true ? 'scaleX(-1)' : undefined,
              }}
              {...cameraEvents}
              data-layer="camera"
            />
          )}
          {props.cameraUrl !== null && cutout.renderer !== null && <canvas ref={cutoutCanvas} className="pointer-events-none absolute" style={{ opacity: 0 }} data-layer="cutout" />}
          {app_config.features.previewCompositor && (
            <CompositorCanvas
              name="overlays"
              clock={controller}
              time={edit_time}
              version={version.current.count}
              frameKey={(t) => monitor_key(layers(), clicksEnabled, keysEnabled, map, t, input.captions)}
              draw={(context, width, height, t) => draw_overlays(context, input, geometryAt(width, height, t), sources(), t, { titles: false, brandColor: app_config.brandColor })}
            />
          )}
          <CompositorCanvas
            name="titles"
            clock={controller}
            time={edit_time}
            version={version.current.count}
            frameKey={(t) => titles_key(layers(), t, controller.state().playing)}
            draw={(context, width, height, t) => {
              const playing = controller.state().playing;
              for (const layer of layers()) {
                for (const text of layer.texts) {
                  if (text.template === undefined || !(text.startMs <= t && t < text.endMs)) continue;
                  draw_title_overlay(context, text, width, height, playing ? t : title_visible_time(text, t), app_config.brandColor);
                }
              }
            }}
          />
          {captions.cues.length > 0 && (
            <p
              ref={captionLine}
              className="pointer-events-none absolute max-w-[86%] rounded-md px-[0.5em] py-[0.2em] text-center leading-snug font-semibold"
              style={{ ...style_object(caption_line_style(captions.look, editState.outputAspect !== undefined, shownWidth)), color: captions.look.textColor, background: captions.look.backgroundColor, display: 'none' }}
              data-caption-line
            />
          )}
          {props.children}
          <InteractionLayer
            placement={interaction.placement}
            onPick={picked}
            targets={targets}
            selection={interaction.selection}
            movable={movable}
            objectAt={objectAt}
            onSelect={interaction.onSelect}
            camera={cameraTarget}
            onDrag={setDrag}
            onCommit={(done) => {
              setDrag(null);
              if (done.kind === 'camera') interaction.onMoveCamera(done.point);
              else interaction.onMoveObject(done.id, done.point);
            }}
          />
          {!props.snapshot.playing && middleFree && <CenterPlayButton ended={props.snapshot.ended} onClick={() => controller.toggle()} />}
          {cameraState === 'error' && (
            <p className="absolute top-3 left-3 rounded-sm bg-black/70 px-2 py-1 text-xs text-white" data-layer-note>
              {LAYERS_FAILED}
            </p>
          )}
        </div>
        <div
          className={cn(
            screen.fullscreen ? 'on-picture absolute inset-x-0 bottom-0 bg-gradient-to-t from-black/75 to-transparent px-6 pt-10 pb-3 transition-opacity duration-300' : 'w-full',
            !screen.shown && 'pointer-events-none opacity-0',
          )}
          data-player-bar
        >
          <PlayerControls
            controller={controller}
            snapshot={props.snapshot}
            map={map}
            monitor={monitor}
            onMonitorChange={setMonitor}
            speed={speed}
            onSpeedChange={setSpeed}
            fullscreen={screen.fullscreen}
            onFullscreen={screen.toggle}
          />
        </div>
      </div>
    </PortalContainer.Provider>
  );
}
