import { Redo2, Undo2 } from 'lucide-react';
import { useMemo, useState } from 'react';
import { Button } from '../../common/ui/button';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { Tooltip } from '../../common/ui/tooltip';
import { WindowBar } from '../../desktop/window_bar';
import type { CloudVideoEditorProps, CloudVideoEdit } from '../../edit_model/state/cloud_video_edit';
import { probe_media_duration } from '../preview/media_duration';
import { AgentBanner } from './agent_banner';
import { EditorUnavailable } from './editor_unavailable';
import { EditorWorkspace } from './editor_workspace';
import { SaveStateButton } from './save_state_button';
import { type EditStore, useVideoEditor } from './use_video_editor';

// The edit's media as the editor names the files of a project; the addresses stand behind them.
const FOLDER = 'cloud-video';
const SCREEN = 'screen';
const CAMERA = 'camera';

/** The cloud video as the project entry the editor works on, at the revision last saved. */
function project_record(edit: CloudVideoEdit, revision: number, document: { readonly editState: unknown; readonly zoomEffects: unknown } | null) {
  return {
    id: edit.videoId,
    title: edit.title,
    dir: FOLDER,
    mode: edit.cameraUrl === null ? 'screen' : 'screen_camera',
    status: 'ready',
    durationMs: Math.max(0, Math.round(edit.durationMs)),
    files: { screen: SCREEN, camera: edit.cameraUrl === null ? null : CAMERA },
    editState: document?.editState ?? edit.editState ?? null,
    zoomEffects: document?.zoomEffects ?? edit.zoomEffects ?? [],
    editRevision: revision,
    versions: [],
  };
}

/**
 * The video editor on a cloud video: the same timeline, preview and panels as for a recording,
 * its media read from the video's addresses and every save handed to `save`, which answers the
 * new revision.
 */
export function CloudVideoEditor({ edit, save, onBack, backLabel, headerActions, sidePanel }: CloudVideoEditorProps) {
  const [shortcutsOpen, setShortcutsOpen] = useState(false);
  const store = useMemo<EditStore>(() => {
    let revision = edit.editRevision;
    const saved = async (editState: object, zoomEffects: readonly unknown[]) => {
      revision = await save(editState as Parameters<typeof save>[0], zoomEffects as Parameters<typeof save>[1]);
      return project_record(edit, revision, { editState, zoomEffects });
    };
    return {
      load: {
        getProject: async () => project_record(edit, revision, null),
        saveProjectEdits: (_id, editState, zoomEffects) => saved(editState, zoomEffects),
        getCaptionTrack: async () => edit.captions,
        readProjectJson: async () => null,
        probeDuration: (_project, name) => probe_media_duration(name === CAMERA && edit.cameraUrl !== null ? edit.cameraUrl : edit.screenUrl),
        warn: (message, detail) => toast.warning(message, { description: detail }),
      },
      saveEdits: (document) => saved(document.editState, document.zoomEffects),
    };
  }, [edit, save]);
  const media = useMemo(() => {
    const addresses = new Map<string, string>([[`${FOLDER}/${SCREEN}`, edit.screenUrl], ...(edit.cameraUrl === null ? [] : ([[`${FOLDER}/${CAMERA}`, edit.cameraUrl]] as const))]);
    return { fileAddress: (path: string) => addresses.get(path) ?? '' };
  }, [edit.screenUrl, edit.cameraUrl]);
  const editor = useVideoEditor(edit.videoId, 'main', store);
  const { state } = editor;

  if (state.phase === 'unavailable') return <EditorUnavailable message={state.failure ?? ''} onBack={onBack} />;
  if (state.phase === 'loading' || state.load === null || state.document === null) {
    return (
      <div className="flex h-full items-center justify-center bg-canvas" data-editor-state="loading">
        <Spinner size="lg" label="Opening the video…" />
      </div>
    );
  }
  return (
    <div className="flex h-full flex-col bg-canvas" data-screen="cloud-editor" data-editor-state="ready" data-edit-revision={state.baseRevision}>
      <WindowBar
        back={{ label: backLabel, go: onBack }}
        title={
          <span className="flex min-w-0 items-center gap-3">
            <span className="truncate">{edit.title}</span>
            <span className="truncate text-sm font-normal text-fg-subtle">{edit.label}</span>
            <SaveStateButton status={state.status} onSave={editor.saveNow} />
          </span>
        }
        actions={
          <div className="flex items-center gap-1">
            <Tooltip content="Undo">
              <Button variant="ghost" size="icon-sm" aria-label="Undo" disabled={state.history.undo.length === 0} onClick={editor.undo}>
                <Undo2 />
              </Button>
            </Tooltip>
            <Tooltip content="Redo">
              <Button variant="ghost" size="icon-sm" aria-label="Redo" disabled={state.history.redo.length === 0} onClick={editor.redo}>
                <Redo2 />
              </Button>
            </Tooltip>
            {headerActions !== undefined && <div className="mx-1.5 h-5 w-px bg-line" />}
            {headerActions}
          </div>
        }
      />
      {state.conflict !== null && <AgentBanner conflict summary="" busy={state.busy} onLoadLatest={() => void editor.loadLatest()} onKeepMine={() => void editor.keepMine()} />}
      <div className="flex min-h-0 flex-1">
        <div className="flex min-w-0 flex-1 flex-col">
          <EditorWorkspace key={state.generation} editor={editor} shortcutsOpen={shortcutsOpen} onShortcutsOpenChange={setShortcutsOpen} outsideMedia={media} />
        </div>
        {sidePanel !== undefined && <aside className="w-72 shrink-0 overflow-y-auto border-l border-line bg-surface p-4">{sidePanel(editor.updateEditState)}</aside>}
      </div>
    </div>
  );
}
