import { type ReactNode, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { type ProjectEntry, project_file_path, read_project_entry } from '../../common/project/project_entry';
import { toast } from '../../common/ui/toast';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { useWebFeature } from '../../common/cloud/use_web_switches';
import type { AudioClip } from '../../common/media/voiceover_lines';
import { place_voiceover } from '../../edit_model/audio/audio_tracks';
import { EditorVoiceover } from '../voiceover/editor_voiceover';
import { EditorStickers } from '../social/editor_stickers';
import { app_config } from '../../desktop/app_config';
import { useWindowServices } from '../../desktop/window_context';
import { create_over_range } from '../actions/create_items';
import { new_click, new_item_id, new_zoom, playhead_bounds, type Point, with_placed_item } from '../actions/new_items';
import { range_at_playhead } from '../../edit_model/overlays/playhead_range';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { edit_timeline_map } from '../../edit_model/tracks/edit_timeline';
import { EnhancePanel } from '../enhance/enhance_panel';
import { aspect_ratio, safe_area } from '../../edit_model/look/output_aspect';
import { list_overlay_tracks, place_item, TrackOpError } from '../../edit_model/tracks/overlay_tracks';
import { AudioTracksSection } from '../panels/audio_tracks_section';
import { CameraSilencePanel } from '../panels/camera_silence_panel';
import { ClipMakerDialog } from '../panels/clip_maker_dialog';
import { SidePanel } from '../panels/side_panel';
import { AddToGuidePanel } from '../sop_tool/add_to_guide_panel';
import { ThumbnailThemesPanel } from '../panels/thumbnail_themes_panel';
import { TitleTemplatesPanel } from '../panels/title_templates_panel';
import { ScriptTitlesPanel } from '../panels/script_titles_panel';
import { with_script_titles } from '../actions/script_titles';
import { useRecordingEnvelope } from '../panels/use_recording_envelope';
import { useProjectTranscript } from '../panels/use_project_transcript';
import { AudioMixSection } from '../panels/audio_mix_section';
import { type LayerStatus, layer_state_text, layers_editable } from '../preview/layer_status';
import { CLICK_WAITS_FOR_POINT, type Placement, ZOOM_WAITS_FOR_FOCUS } from '../preview/placement';
import { type PreviewInteraction, PreviewPlayer } from '../preview/preview_player';
import { replace_item } from '../panels/panel_props';
import { SafeAreaGuide } from '../preview/safe_area_guide';
import { usePlayback } from '../preview/use_playback';
import { InsertRail } from '../rail/insert_rail';
import type { InsertTileId } from '../rail/insert_tiles';
import type { DraggableTile } from '../timeline/insert_drag';
import { ToolRail } from '../rail/tool_rail';
import { DeleteTrackDialog } from '../timeline/delete_track_dialog';
import { DROP_LENGTH_MS } from '../timeline/insert_drag';
import { Timeline } from '../timeline/timeline';
import { editor_clip_peaks } from '../timeline/clip_waveform_canvas';
import { DecodedAudioCache } from '../export/mix/clip_audio';
import { Switch } from '../../common/ui/switch';
import { trackDeleted } from '../timeline/timeline_texts';
import { preview_width, zoom_in, zoom_out } from './canvas_view';
import { HEADER_TOOLS, TOOLS, tool_disabled, tool_offered, type ToolId } from './editor_tools';
import { OwnerSettings } from './owner_settings';
import { THUMBNAIL_UPDATED } from '../cloud/video_settings_model';
import { delete_selected, moved_to_neighbour, nudged, overlay_ref, stepped_playhead } from './key_actions';
import type { KeyAction } from './key_routing';
import { ShortcutsSheet } from './shortcuts_sheet';
import { INSERT_COLLAPSED_KEY, RAIL_COLLAPSED_KEY, SAFE_AREA_KEY, useFlagPreference } from './use_flag_preference';
import { useEditorKeys } from './use_editor_keys';
import { delete_track, useTimelineActions } from './use_timeline_actions';
import { useAudioActions } from './use_audio_actions';
import { useEditorMedia } from './editor_media_context';
import { DeferredWork } from './deferred_work';
import { DeferredWorkContext } from './deferred_work_context';
import { type OverlayAddresses, useOverlayAddresses } from './use_overlay_addresses';
import { type AudioAddresses, useAudioAddresses } from './use_audio_addresses';
import { audio_clip_address } from '../../edit_model/audio/clip_addresses';
import { VoiceoverRecorderDialog } from '../recorder/voiceover_recorder_dialog';
import { useTakePlayer } from '../recorder/use_take_player';
import { BACKGROUND_IMAGE_ADDED, GRAPHIC_ADDED, GRAPHIC_UPLOAD_FAILED, graphic_problem } from '../actions/graphic_upload';
import { error_text } from '../../common/error_text';
import { is_media_tile, type MediaPick, MEDIA_TILES, picker_options, with_picked_media } from '../actions/media_picking';
import type { OverlaySource } from '../../common/media/editor_media';
import { type TranscriptSource, TranscriptTool } from '../transcript/transcript_tool';
import { audio_media_unavailable } from './media_availability';
import type { CaptionTrack } from './editor_load';
import type { VideoEditorModel } from './use_video_editor';

/**
 * Draws the transcript pane's content for the open project and its media length, with the
 * editor's transcript tool under a finished transcript.
 */
export type TranscriptPane = (project: ProjectEntry, durationMs: number, words: (source: TranscriptSource) => ReactNode) => ReactNode;

export interface EditorWorkspaceProps {
  readonly editor: VideoEditorModel;
  /** Where the playhead stands, for views over the editor (the GIF dialog opens at it). */
  readonly playhead?: { current: () => number };
  readonly shortcutsOpen: boolean;
  readonly onShortcutsOpenChange: (open: boolean) => void;
  readonly transcriptPane?: TranscriptPane | undefined;
  /**
   * Where the media of an edit that is not a project of this computer's library is read from (a
   * cloud video's addresses); its recording settings are not the editor's to change then.
   */
  readonly outsideMedia?: { readonly fileAddress: (path: string) => string } | undefined;
  /** Where the media overlays' files are, when the view around the editor asks for them; else the workspace asks itself. */
  readonly overlayAddresses?: OverlayAddresses | undefined;
  /** Where the edit's sounds of the library are, when the view around the editor asks for them; else the workspace asks itself. */
  readonly audioAddresses?: AudioAddresses | undefined;
}

function useViewport() {
  const element = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState<{ width: number; height: number } | null>(null);
  useEffect(() => {
    const node = element.current;
    if (node === null) return;
    const observer = new ResizeObserver(([entry]) => {
      if (entry !== undefined) setSize({ width: entry.contentRect.width, height: entry.contentRect.height });
    });
    observer.observe(node);
    return () => observer.disconnect();
  }, []);
  return { element, size };
}

const TILE_KINDS = { text: 'text', objects: 'object', clicks: 'click', keys: 'key' } as const;
// Put-off work waits this long at most for the preview's picture (a recording that never loads).
const PREVIEW_WAIT_MS = 3000;
const PLACEMENT_NOTICE = 'editor-placement';

/** The editor below its header: the rails, the preview, the side panel and the timeline. */
export function EditorWorkspace({ editor, overlayAddresses: given, audioAddresses: givenAudio, playhead, shortcutsOpen, onShortcutsOpenChange, transcriptPane, outsideMedia }: EditorWorkspaceProps) {
  const { bridge, desktop_api } = useWindowServices();
  const { state } = editor;
  const load = state.load!;
  const project = state.project!;
  const document = state.document!;
  const { editState } = document;
  const durationMs = load.durationMs;
  const features = app_config.features;
  const cloud = useCloud();
  const voiceoverSwitch = useWebFeature(cloud.settings?.webUrl, 'aiVoiceover', 'lenient');
  const [voiceoverOpen, setVoiceoverOpen] = useState(false);
  const [stickersOpen, setStickersOpen] = useState(false);
  const [audioCache] = useState(() => new DecodedAudioCache());
  const map = useMemo(() => edit_timeline_map(durationMs, editState.cuts, editState.trim), [durationMs, editState.cuts, editState.trim]);
  const { controller, snapshot } = usePlayback(map);
  const viewport = useViewport();
  const [layers, setLayers] = useState<LayerStatus>({ screen: 'loading', camera: 'missing', cutout: 'idle' });
  const onLayerStatus = useCallback((status: LayerStatus) => setLayers(status), []);
  const deferred = useDeferredUntilShown(layers.screen !== 'loading');
  const [canvasZoom, setCanvasZoom] = useState(1);
  const [railCollapsed] = useFlagPreference(RAIL_COLLAPSED_KEY);
  const [insertCollapsed, setInsertCollapsed] = useFlagPreference(INSERT_COLLAPSED_KEY);
  const [safeAreaShown, setSafeAreaShown] = useFlagPreference(SAFE_AREA_KEY);
  const [deleting, setDeleting] = useState<string | null>(null);
  const [clipProposal, setClipProposal] = useState<TimeRange | null>(null);
  const [browsingEffects, setBrowsingEffects] = useState(false);
  const [placement, setPlacement] = useState<Placement | null>(null);
  // Caption changes not saved yet show in the preview while the Enhance tool edits them.
  const [captionDraft, setCaptionDraft] = useState<CaptionTrack | null>(null);
  const timelineActions = useTimelineActions(editor, controller, durationMs, setDeleting, (zoomId) => startPlacement({ kind: 'zoom-focus', zoomId, atMs: 0 }, ZOOM_WAITS_FOR_FOCUS));
  const playheadNow = useCallback(() => controller.currentMs(), [controller]);
  useEffect(() => {
    if (playhead !== undefined) playhead.current = playheadNow;
  }, [playhead, playheadNow]);
  const audioActions = useAudioActions(editor, playheadNow, durationMs);

  const fileAddress = outsideMedia?.fileAddress ?? ((path: string) => bridge.convertFileSrc(path, 'asset'));
  const fileUrl = (name: string | null) => (name === null || name === '' ? null : fileAddress(project_file_path(project, name)));
  const screenUrl = fileUrl(project.files.screen)!;
  const cameraUrl = load.hasCameraLayer ? fileUrl(project.files.camera) : null;
  const layersPlayable = cameraUrl !== null && layers_editable(layers, true);
  const envelope = useRecordingEnvelope(screenUrl);
  const transcriptView = useProjectTranscript(project, durationMs);
  const cues = useMemo(() => load.captions?.cues ?? [], [load.captions]);
  // The library window owns the recordings it opens, so the editor has their settings; not those of a cloud video.
  const availability = { cameraLayers: layersPlayable, frameStyle: features.frameStyle, sop: features.sop, enhance: outsideMedia === undefined, ownerSettings: outsideMedia === undefined };
  const tools = TOOLS.map((tool) => tool.id).filter((tool) => tool_offered(tool, availability));
  const railTools = tools.filter((tool) => !HEADER_TOOLS.has(tool));
  const disabledTools = new Set<ToolId>(tools.filter((tool) => tool_disabled(tool, availability)));
  const outputAspect = editState.outputAspect !== undefined ? aspect_ratio(editState.outputAspect) : null;
  const frameAspect = outputAspect ?? aspect_ratio(null, project.width, project.height);
  const cameraLayouts = features.cameraLayouts && project.mode === 'screen_camera' && layersPlayable && editState.camera !== undefined;
  const safeArea = safe_area(editState.outputAspect);
  const width = preview_width(viewport.size, frameAspect, outputAspect, canvasZoom);

  const deletingTrack = deleting === null ? null : (list_overlay_tracks(editState).find((track) => track.id === deleting) ?? null);
  const confirmDelete = () => {
    if (deletingTrack === null) return;
    setDeleting(null);
    if (editor.applyTrackChange((current) => delete_track(current, deletingTrack.id))) {
      toast(trackDeleted(deletingTrack.name), { action: { label: 'Undo', onClick: editor.undo } });
    }
  };

  const media = useEditorMedia();
  const mediaOverlays = features.mediaOverlays && media !== null;
  const [mediaPick, setMediaPick] = useState<MediaPick | null>(null);
  const own = useOverlayAddresses(given === undefined ? media : null, editState);
  const overlayAddresses = given ?? own;
  const ownAudio = useAudioAddresses(givenAudio === undefined ? media : null, editState);
  const audioAddresses = givenAudio ?? ownAudio;
  const peaks = useMemo(() => editor_clip_peaks(audioCache, (mediaId) => audio_clip_address(mediaId, audioAddresses.addresses)), [audioCache, audioAddresses.addresses]);
  const audioFromMedia = features.audioTracks && media !== null;
  const [audioPickOpen, setAudioPickOpen] = useState(false);
  // Where the voiceover take being recorded begins, while the recorder is open.
  const [recordingFrom, setRecordingFrom] = useState<number | null>(null);
  const takePlayer = useTakePlayer(controller, recordingFrom);
  const voiceoverOffered = backend_ready(cloud) && voiceoverSwitch;
  const openedTiles = useMemo(
    () =>
      new Set<InsertTileId>([
        ...(features.socialPresets ? (['stickers'] as const) : []),
        ...(features.audioTracks ? (['sound-effects'] as const) : []),
        ...(audioFromMedia ? (['audio-tracks'] as const) : []),
        ...(mediaOverlays ? MEDIA_TILES : []),
        ...(voiceoverOffered ? (['ai-voice'] as const) : []),
      ]),
    [features.socialPresets, features.audioTracks, audioFromMedia, mediaOverlays, voiceoverOffered],
  );
  const placePicked = (picked: OverlaySource, pick: MediaPick) => {
    setMediaPick(null);
    overlayAddresses.remember(picked);
    let id: string | null = null;
    const applied = editor.applyTrackChange((current) => {
      const placed = with_picked_media(current, picked, pick, { playheadMs: controller.currentMs(), durationMs, frameAspect, overlayTracks: features.timelineTracks });
      if (placed instanceof TrackOpError) return placed;
      id = placed.id;
      return placed.document;
    });
    if (!applied || id === null) return;
    editor.select({ kind: 'object', id });
    editor.openTool('objects');
  };
  const placeVoiceover = (clips: readonly AudioClip[]) =>
    editor.updateEditState((current) => place_voiceover(current, clips.map((clip) => ({ id: clip.id, mediaId: clip.mediaId, startMs: clip.startMs, durationMs: clip.endMs - clip.startMs })), { makeId: (base) => new_item_id(base), durationMs }).state);
  const startPlacement = (next: Placement | null, notice?: string) => {
    setPlacement(next);
    if (next !== null && notice !== undefined) toast(notice, { id: PLACEMENT_NOTICE });
    else toast.dismiss(PLACEMENT_NOTICE);
  };
  const place = (done: Placement, point: Point) => {
    startPlacement(null);
    if (done.kind === 'click-position') {
      const id = new_item_id('click');
      editor.updateEditState((current) => with_placed_item(current, 'click', new_click(id, done.atMs, playhead_bounds(current, durationMs), point)));
      return editor.select({ kind: 'click', id });
    }
    if (done.zoomId !== null) {
      const zoomId = done.zoomId;
      return editor.updateZoomEffects((zooms) => replace_item(zooms, zoomId, { x: point.x, y: point.y }));
    }
    const id = new_item_id('zoom');
    editor.updateZoomEffects((zooms) => [...zooms, new_zoom(id, done.atMs, playhead_bounds(editState, durationMs), point)]);
    editor.select({ kind: 'zoom', id });
  };

  // An item from an Insert tile at the playhead, at a point of the picture when it was dropped there.
  const insert = (tile: InsertTileId, at: Point | null) => {
    const kind = TILE_KINDS[tile as keyof typeof TILE_KINDS];
    if (kind === undefined) return;
    if (kind === 'click' && at === null) return startPlacement({ kind: 'click-position', atMs: controller.currentMs() }, CLICK_WAITS_FOR_POINT);
    const room = kind === 'click' || kind === 'key' ? 100 : 200;
    const range = range_at_playhead(controller.currentMs(), DROP_LENGTH_MS[tile as keyof typeof DROP_LENGTH_MS], room, playhead_bounds(editState, durationMs));
    let selection = null as ReturnType<typeof create_over_range>['selection'] | null;
    const applied = editor.applyTrackChange((current) => {
      const made = create_over_range(current, kind, range, durationMs, at);
      selection = made.selection;
      if (!features.timelineTracks) return made.document;
      const placed = place_item(made.document.editState, { group: kind, id: made.selection.id }, range, 'topmost-free');
      return placed instanceof TrackOpError ? placed : { ...made.document, editState: placed };
    });
    if (applied && selection !== null) editor.select(selection);
  };
  // Graphics and frame backgrounds go to the media shelf as pictures, where it takes uploads.
  const uploadPicture = media?.overlay.uploadPicture;
  const uploadChecked = async (file: File, done: string): Promise<OverlaySource | null> => {
    if (uploadPicture === undefined) return null;
    const problem = graphic_problem(file);
    if (problem !== null) {
      toast.error(problem);
      return null;
    }
    try {
      const source = await uploadPicture(file);
      toast.success(done);
      return source;
    } catch (error) {
      toast.error(error_text(error, GRAPHIC_UPLOAD_FAILED));
      return null;
    }
  };
  const uploadGraphic =
    uploadPicture === undefined
      ? undefined
      : (file: File) => void uploadChecked(file, GRAPHIC_ADDED).then((source) => source !== null && placePicked(source, { kind: 'add', tile: 'pictures', point: null }));
  const uploadBackground = uploadPicture === undefined ? undefined : async (file: File) => (await uploadChecked(file, BACKGROUND_IMAGE_ADDED))?.id ?? null;
  const insertAtPlayhead = (tile: InsertTileId) => {
    if (is_media_tile(tile)) return mediaOverlays ? setMediaPick({ kind: 'add', tile, point: null }) : undefined;
    if (tile === 'ai-voice') return setVoiceoverOpen(true);
    if (tile === 'stickers') return setStickersOpen(true);
    if (tile === 'audio-tracks') return audioFromMedia ? setAudioPickOpen(true) : undefined;
    if (tile === 'sound-effects') {
      setBrowsingEffects(true);
      return editor.openTool('audio');
    }
    insert(tile, null);
  };
  const interaction: PreviewInteraction = {
    placement,
    onPlace: place,
    selection: state.selection,
    objectEditing: state.tool === 'objects',
    cameraTool: state.tool === 'camera',
    onSelect: editor.select,
    onMoveObject: (id, point) => editor.updateEditState((current) => ({ ...current, objects: replace_item(current.objects, id, { x: point.x, y: point.y }) })),
    onMoveCamera: (point) => editor.updateEditState((current) => (current.camera === undefined ? current : { ...current, camera: { ...current.camera, x: point.x, y: point.y } })),
    onDropTile: (tile: DraggableTile, point, clickPoint) => {
      if (is_media_tile(tile)) return mediaOverlays ? setMediaPick({ kind: 'add', tile, point }) : undefined;
      insert(tile as InsertTileId, tile === 'clicks' ? clickPoint : point);
    },
  };

  const act = (action: KeyAction) => {
    const selection = state.selection;
    switch (action.type) {
      case 'toggle-play':
        return controller.toggle();
      case 'step':
        return controller.seek(stepped_playhead(map, controller.currentMs(), action.ms));
      case 'undo':
        return editor.undo();
      case 'redo':
        return editor.redo();
      case 'save':
        return editor.saveNow();
      case 'canvas-zoom':
        return setCanvasZoom((zoom) => (action.step === 'in' ? zoom_in(zoom) : action.step === 'out' ? zoom_out(zoom) : 1));
      case 'move-track':
        if (selection !== null) editor.applyTrackChange((current) => moved_to_neighbour(current, selection, action.direction));
        return;
      case 'nudge':
        if (selection?.kind === 'audio') return audioActions.nudgeClip(selection.id, action.ms);
        if (selection !== null) editor.applyTrackChange((current) => nudged(current, selection, action.ms, durationMs));
        return;
      case 'delete':
        if (selection?.kind === 'audio') return audioActions.deleteClip(selection.id);
        if (selection !== null && editor.applyTrackChange((current) => delete_selected(current, selection))) editor.select(null);
        return;
      case 'escape':
        startPlacement(null);
        editor.select(null);
        return editor.openTool('select');
      case 'shortcuts':
        return onShortcutsOpenChange(true);
      case 'tool':
        return disabledTools.has(action.tool) ? undefined : editor.openTool(action.tool);
    }
  };
  useEditorKeys(
    {
      exportOpen: false,
      overlayTracks: features.timelineTracks,
      overlaySelected: overlay_ref(state.selection) !== null,
      audioSelected: state.selection?.kind === 'audio',
      hasSelection: state.selection !== null && state.selection.kind !== 'video' && state.selection.kind !== 'screen' && state.selection.kind !== 'camera',
      escapable: placement !== null || state.selection !== null || state.tool !== 'select',
      tools: tools.filter((tool) => !disabledTools.has(tool)),
    },
    act,
  );

  const videoTitle = load.version?.title ?? project.title;
  const panelProps = {
    document,
    durationMs,
    selection: state.selection,
    playheadMs: () => controller.currentMs(),
    update: editor.updateEditState,
    updateZooms: editor.updateZoomEffects,
    select: editor.select,
    seek: (ms: number) => controller.seek(ms),
    placement,
    startPlacement,
  };
  const themedThumbnails = features.titleTemplates
    ? (store: (picture: Blob) => Promise<string>) => (
        <ThumbnailThemesPanel {...panelProps} videoTitle={videoTitle} accent={app_config.brandColor} video={() => controller.video()} apply={store} />
      )
    : null;

  return (
    <DeferredWorkContext.Provider value={deferred}>
      <div className="flex min-h-0 flex-1 flex-col">
        <div className="flex min-h-0 flex-1">
          <ToolRail tools={railTools} disabled={disabledTools} active={state.tool} collapsed={railCollapsed} onOpen={editor.openTool} />
          <InsertRail collapsed={insertCollapsed} onCollapsedChange={setInsertCollapsed} onInsert={insertAtPlayhead} opened={openedTiles} />
          <main ref={viewport.element} className="relative flex min-w-0 flex-1 flex-col items-center justify-center overflow-auto bg-stage p-8">
            <PreviewPlayer
              controller={controller}
              snapshot={snapshot}
              map={map}
              editState={editState}
              zoomEffects={document.zoomEffects}
              cursorSamples={load.cursorSamples}
              captions={captionDraft ?? load.captions}
              screenUrl={screenUrl}
              cameraUrl={cameraUrl}
              sourceWidth={project.width}
              sourceHeight={project.height}
              width={width}
              onLayerStatus={onLayerStatus}
              interaction={interaction}
              audioCache={audioCache}
              audioAddresses={audioAddresses.addresses}
              overlayMedia={overlayAddresses.records}
            >
              {safeArea !== null && safeAreaShown && <SafeAreaGuide area={safeArea} />}
            </PreviewPlayer>
            <p className="mt-1 text-xs text-fg-subtle">
              Source-time editing · edits stay reversible · <span data-layer-state>{layer_state_text(layers, cameraUrl !== null)}</span>
            </p>
            {safeArea !== null && (
              <div className="mt-2 w-72">
                <Switch label="Safe area" description={`Show where ${safeArea.label} leave room for your text`} checked={safeAreaShown} onChange={setSafeAreaShown} />
              </div>
            )}
          </main>
          <aside className="w-80 shrink-0 overflow-y-auto border-l border-line bg-surface" data-side-panel={state.tool}>
            <SidePanel
              {...panelProps}
              tool={state.tool}
              map={map}
              layersPlayable={layersPlayable}
              cameraLayouts={cameraLayouts}
              cutoutStatus={layers.cutout}
              onCreateClip={setClipProposal}
              frameAspect={frameAspect}
              onReplaceMedia={mediaOverlays ? (objectId) => setMediaPick({ kind: 'replace', objectId }) : undefined}
              onUploadGraphic={uploadGraphic}
              onUploadBackground={uploadBackground}
              transcript={
                transcriptPane?.(project, load.durationMs, (source) => (
                  <TranscriptTool
                    source={source}
                    editing={features.transcriptEditing}
                    editState={editState}
                    durationMs={durationMs}
                    playheadMs={playheadNow}
                    seek={panelProps.seek}
                    update={editor.updateEditState}
                    envelope={envelope.state}
                    requestEnvelope={envelope.request}
                    onCreateClip={setClipProposal}
                  />
                )) ?? null
              }
              scriptTitles={
                <ScriptTitlesPanel
                  project={project}
                  document={document}
                  durationMs={durationMs}
                  playheadMs={playheadNow}
                  map={map}
                  onAdd={(titles) => editor.applyTrackChange((current) => ({ ...current, editState: with_script_titles(current.editState, titles) }))}
                />
              }
              sop={
                <AddToGuidePanel
                  project={project}
                  editState={editState}
                  zoomEffects={document.zoomEffects}
                  durationMs={durationMs}
                  hasCameraLayer={load.hasCameraLayer}
                  cursorSamples={load.cursorSamples}
                  map={map}
                  playheadMs={playheadNow}
                />
              }
              titles={features.titleTemplates ? <TitleTemplatesPanel {...panelProps} videoTitle={videoTitle} accent={app_config.brandColor} video={() => controller.video()} /> : null}
              audioTracks={features.audioTracks ? <AudioTracksSection
                    {...panelProps}
                    actions={audioActions}
                    browsing={browsingEffects}
                    onBrowsingChange={setBrowsingEffects}
                    onFromMedia={audioFromMedia ? () => setAudioPickOpen(true) : undefined}
                    mediaUnavailable={audio_media_unavailable(backend_ready(cloud))}
                    onRecordVoiceover={() => setRecordingFrom(controller.currentMs())}
                    mix={<AudioMixSection editState={editState} durationMs={durationMs} update={editor.updateEditState} words={transcriptView?.words ?? null} recordingAddress={screenUrl} />}
                  /> : null}
              cameraSilence={<CameraSilencePanel {...panelProps} cues={cues} envelope={envelope.state} requestEnvelope={envelope.request} />}
              thumbnails={themedThumbnails?.(async (picture) => {
                // The editor keeps the project as the core now has it, so the new thumbnail shows everywhere.
                const entry = read_project_entry(await desktop_api.writeProjectFile(project.id, 'thumbnail.jpg', picture, load.version?.id ?? null));
                if (entry !== null) editor.replaceProject(entry);
                return THUMBNAIL_UPDATED;
              })}
              enhance={
                <EnhancePanel
                  project={project}
                  durationMs={durationMs}
                  document={document}
                  onDocument={editor.updateDocument}
                  onProjectChange={editor.replaceProject}
                  map={map}
                  playheadMs={playheadNow}
                  seek={panelProps.seek}
                  recordingAddress={screenUrl}
                  captions={{ versionId: load.version?.id ?? null, title: load.version?.title ?? project.title, captions: load.captions, onCaptions: editor.replaceCaptions, onDraft: setCaptionDraft }}
                />
              }
              settings={
                <OwnerSettings
                  project={project}
                  versionId={load.version?.id ?? null}
                  onProjectChange={editor.replaceProject}
                  video={() => controller.video()}
                  accent={app_config.brandColor}
                  themed={themedThumbnails}
                />
              }
            />
          </aside>
        </div>
        <div className="h-[clamp(220px,40vh,340px)] shrink-0">
          <Timeline
            map={map}
            controller={controller}
            document={document}
            selection={state.selection}
            layerRows={{
              screen: true,
              camera: project.mode === 'screen_camera',
              cameraAvailable: cameraUrl !== null && layers.camera !== 'error',
              layout: cameraLayouts,
            }}
            cutCreation={state.tool === 'cut' || features.timelineDragCreate}
            dragCreate={features.timelineDragCreate}
            overlayTracks={features.timelineTracks}
            actions={timelineActions}
            audio={features.audioTracks ? audioActions : null}
            peaks={peaks}
          />
        </div>
        {given === undefined && own.resolver}
        {givenAudio === undefined && ownAudio.resolver}
        {media !== null && audioPickOpen && (
          <media.audio.Picker
            open
            onOpenChange={(open) => !open && setAudioPickOpen(false)}
            onPick={(item) => {
              setAudioPickOpen(false);
              audioAddresses.remember(item);
              audioActions.addFromMedia(item);
            }}
          />
        )}
        <DeleteTrackDialog
          track={deletingTrack === null ? null : { name: deletingTrack.name, itemCount: deletingTrack.items.length }}
          onCancel={() => setDeleting(null)}
          onDelete={confirmDelete}
        />
        {media !== null && mediaPick !== null && (
          <media.overlay.Picker
            open
            onOpenChange={(open) => !open && setMediaPick(null)}
            onPick={(picked) => placePicked(picked, mediaPick)}
            kinds={picker_options(mediaPick).kinds}
            title={picker_options(mediaPick).title}
            {...(picker_options(mediaPick).gifSearch ? { initialTab: 'gifs' as const } : {})}
          />
        )}
        <VoiceoverRecorderDialog
          open={recordingFrom !== null}
          onOpenChange={(open) => !open && setRecordingFrom(null)}
          player={takePlayer}
          saveRecording={media?.audio.saveRecording}
          place={(item, lengthMs) => {
            audioAddresses.remember(item);
            return audioActions.placeVoiceover(item, recordingFrom ?? 0, lengthMs);
          }}
          desktop={media?.audio.desktop ?? true}
          openMicrophoneSettings={media?.audio.openMicrophoneSettings}
        />
        <EditorStickers editor={editor} durationMs={durationMs} playheadMs={playheadNow} seek={panelProps.seek} open={stickersOpen} onOpenChange={setStickersOpen} />
        {voiceoverOffered && <EditorVoiceover project={project} durationMs={durationMs} playheadMs={playheadNow} open={voiceoverOpen} onOpenChange={setVoiceoverOpen} onPlace={placeVoiceover} />}
        <ClipMakerDialog proposal={clipProposal} durationMs={durationMs} onClose={() => setClipProposal(null)} onCreate={(request) => editor.createClip(request)} />
        <ShortcutsSheet open={shortcutsOpen} onOpenChange={onShortcutsOpenChange} tools={tools} dragCreate={features.timelineDragCreate} overlayTracks={features.timelineTracks} />
      </div>
    </DeferredWorkContext.Provider>
  );
}

// The panels' put-off work of one editor, let run once the preview shows its picture (or failed to).
function useDeferredUntilShown(previewShown: boolean): DeferredWork {
  const [deferred] = useState(() => new DeferredWork());
  useEffect(() => {
    if (previewShown) deferred.open();
  }, [deferred, previewShown]);
  useEffect(() => {
    const timer = setTimeout(() => deferred.open(), PREVIEW_WAIT_MS);
    return () => clearTimeout(timer);
  }, [deferred]);
  return deferred;
}
