import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { project_file_path } from '../../common/project/project_entry';
import { useWindowServices } from '../../shell/window_context';
import { edit_timeline_map } from '../model/edit_timeline';
import { aspect_ratio } from '../model/output_aspect';
import { SelectPanel } from '../panels/select_panel';
import { type LayerStatus, layer_state_text } from '../preview/layer_status';
import { PreviewPlayer } from '../preview/preview_player';
import { usePlayback } from '../preview/use_playback';
import { toast } from '../../common/ui/toast';
import { app_config } from '../../shell/app_config';
import { list_overlay_tracks } from '../model/overlay_tracks';
import { DeleteTrackDialog } from '../timeline/delete_track_dialog';
import { Timeline } from '../timeline/timeline';
import { trackDeleted } from '../timeline/timeline_texts';
import { preview_width } from './canvas_view';
import { delete_track, useTimelineActions } from './use_timeline_actions';
import type { VideoEditorModel } from './use_video_editor';

export interface EditorWorkspaceProps {
  readonly editor: VideoEditorModel;
  readonly shortcutsOpen: boolean;
  readonly onShortcutsOpenChange: (open: boolean) => void;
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

/** The editor below its header: the preview, the timeline, the rails and the side panel. */
export function EditorWorkspace({ editor }: EditorWorkspaceProps) {
  const { bridge } = useWindowServices();
  const { state } = editor;
  const load = state.load!;
  const project = state.project!;
  const document = state.document!;
  const { editState } = document;
  const map = useMemo(() => edit_timeline_map(load.durationMs, editState.cuts, editState.trim), [load.durationMs, editState.cuts, editState.trim]);
  const { controller, snapshot } = usePlayback(map);
  const viewport = useViewport();
  const [layers, setLayers] = useState<LayerStatus>({ screen: 'loading', camera: 'missing' });
  const onLayerStatus = useCallback((status: LayerStatus) => setLayers(status), []);

  const fileUrl = (name: string | null) => (name === null || name === '' ? null : bridge.convertFileSrc(project_file_path(project, name), 'asset'));
  const screenUrl = fileUrl(project.files.screen)!;
  const cameraUrl = load.hasCameraLayer ? fileUrl(project.files.camera) : null;
  const outputAspect = editState.outputAspect !== undefined ? aspect_ratio(editState.outputAspect) : null;
  const frameAspect = outputAspect ?? aspect_ratio(null, project.width, project.height);
  const width = preview_width(viewport.size, frameAspect, outputAspect, 1);

  const [deleting, setDeleting] = useState<string | null>(null);
  const timelineActions = useTimelineActions(editor, controller, load.durationMs, setDeleting);
  const deletingTrack = deleting === null ? null : (list_overlay_tracks(editState).find((track) => track.id === deleting) ?? null);
  const confirmDelete = () => {
    if (deletingTrack === null) return;
    setDeleting(null);
    if (editor.applyTrackChange((current) => delete_track(current, deletingTrack.id))) {
      toast(trackDeleted(deletingTrack.name), { action: { label: 'Undo', onClick: editor.undo } });
    }
  };
  const features = app_config.features;

  return (
    <div className="flex min-h-0 flex-1 flex-col">
    <div className="flex min-h-0 flex-1">
      <div className="flex min-w-0 flex-1 flex-col">
        <div ref={viewport.element} className="relative flex min-h-0 flex-1 flex-col items-center justify-center overflow-auto bg-surface-sunken p-8">
          <PreviewPlayer
            controller={controller}
            snapshot={snapshot}
            map={map}
            editState={editState}
            screenUrl={screenUrl}
            cameraUrl={cameraUrl}
            sourceWidth={project.width}
            sourceHeight={project.height}
            width={width}
            onLayerStatus={onLayerStatus}
          />
          <p className="mt-1 text-xs text-fg-subtle">
            Source-time editing · edits stay reversible · <span data-layer-state>{layer_state_text(layers, cameraUrl !== null)}</span>
          </p>
        </div>
      </div>
      <aside className="w-80 shrink-0 overflow-y-auto border-l border-line bg-surface">
        <SelectPanel editState={editState} zoomEffects={document.zoomEffects} map={map} />
      </aside>
    </div>
      <div className="h-[296px] shrink-0">
        <Timeline
          map={map}
          controller={controller}
          document={document}
          selection={state.selection}
          layerRows={{
            screen: true,
            camera: project.mode === 'screen_camera',
            cameraAvailable: cameraUrl !== null && layers.camera !== 'error',
            layout: features.cameraLayouts && cameraUrl !== null && editState.camera !== undefined,
          }}
          cutCreation={state.tool === 'cut' || features.timelineDragCreate}
          dragCreate={features.timelineDragCreate}
          overlayTracks={features.timelineTracks}
          actions={timelineActions}
        />
      </div>
      <DeleteTrackDialog
        track={deletingTrack === null ? null : { name: deletingTrack.name, itemCount: deletingTrack.items.length }}
        onCancel={() => setDeleting(null)}
        onDelete={confirmDelete}
      />
    </div>
  );
}
