import { useState } from 'react';
import { error_text } from '../../common/error_text';
import { project_file_path } from '../../common/project/project_entry';
import { toast } from '../../common/ui/toast';
import { Spinner } from '../../common/ui/spinner';
import { useNavigate } from '../../shell/router/router_context';
import { useWindowServices } from '../../shell/window_context';
import { ExportPage } from '../export/page/export_page';
import { EditorVersionsMenu } from '../versions/editor_versions_menu';
import { AgentBanner } from './agent_banner';
import { EditorHeader } from './editor_header';
import { EditorUnavailable } from './editor_unavailable';
import { turn_into_entries, turn_into_web_path, type TurnIntoId } from './header_menus';
import { EditorWorkspace } from './editor_workspace';
import { useVideoEditor, type VideoEditorModel } from './use_video_editor';

export interface VideoEditorProps {
  readonly projectId: string;
  /** A version id, or "main" for the recording's own edit. */
  readonly versionId: string;
  /** The view over the editor: "export" shows the export page. */
  readonly view?: string | null;
}

/** The video editor of one recording's edit: header, agent banner and the workspace. */
export function VideoEditor({ projectId, versionId, view = null }: VideoEditorProps) {
  const editor = useVideoEditor(projectId, versionId);
  const navigate = useNavigate();
  const [shortcutsOpen, setShortcutsOpen] = useState(false);
  const { state } = editor;

  return (
    <div className="h-full" data-screen="editor" data-project-id={projectId} data-version-id={versionId}>
      {state.phase === 'unavailable' ? (
        <EditorUnavailable message={state.failure ?? ''} onBack={() => navigate({ name: 'library' })} />
      ) : state.phase === 'loading' || state.load === null || state.project === null || state.document === null ? (
        <div className="flex h-full items-center justify-center bg-canvas" data-editor-state="loading">
          <Spinner size="lg" label="Opening the recording…" />
        </div>
      ) : (
        view === 'export' && state.document !== null ? (
          <ExportPage
            project={state.project}
            version={state.load.version}
            editState={state.document.editState}
            zoomEffects={state.document.zoomEffects}
            durationMs={state.load.durationMs}
            hasCameraLayer={state.load.hasCameraLayer}
            cursorSamples={state.load.cursorSamples}
            save={editor.flush}
            onBack={() => navigate({ name: 'editor', id: projectId, ...(versionId !== 'main' ? { version: versionId } : {}) })}
          />
        ) : (
          <ReadyEditor editor={editor} shortcutsOpen={shortcutsOpen} onShortcutsOpenChange={setShortcutsOpen} />
        )
      )}
    </div>
  );
}

function ReadyEditor({ editor, shortcutsOpen, onShortcutsOpenChange: setShortcutsOpen }: { readonly editor: VideoEditorModel; readonly shortcutsOpen: boolean; readonly onShortcutsOpenChange: (open: boolean) => void }) {
  const { desktop_api } = useWindowServices();
  const navigate = useNavigate();
  const { state } = editor;
  if (state.load === null || state.project === null) return null;
  const { project, load } = state;
  const version = load.version;
  const title = version?.title ?? project.title;
  const showBanner = state.conflict !== null || state.notice !== null;
  const openView = (view: 'export' | 'gif') =>
    void editor.flush().then(
      () => navigate({ name: 'editor', id: project.id, view, ...(version !== null ? { version: version.id } : {}) }),
      () => undefined,
    );
  const download = () => {
    const screen = project.files.screen;
    if (screen === null) return;
    desktop_api.saveFileAs(project_file_path(project, screen), title).then(
      (saved) => {
        if (typeof saved === 'string') toast.success('Video saved', { description: saved });
      },
      (error: unknown) => toast.error(error_text(error, 'Could not save the video')),
    );
  };
  const turnInto = (id: TurnIntoId) => {
    if (id === 'gif') return openView('gif');
    if (project.cloud !== null) navigate({ name: 'web', path: turn_into_web_path(id, project.cloud.videoId) });
  };
  return (
    <div className="flex h-full flex-col bg-canvas" data-editor-state="ready" data-edit-revision={state.baseRevision}>
      <EditorHeader
        project={project}
        versionId={version?.id ?? null}
        title={title}
        status={state.status}
        canUndo={state.history.undo.length > 0}
        canRedo={state.history.redo.length > 0}
        onRename={(next) => void editor.rename(next)}
        onSave={editor.saveNow}
        onUndo={editor.undo}
        onRedo={editor.redo}
        onExport={() => openView('export')}
        onDownload={download}
        turnInto={turn_into_entries(project)}
        onTurnInto={turnInto}
        onShortcuts={() => setShortcutsOpen(true)}
        onShowFolder={() => void desktop_api.revealPath(project.dir).catch(() => undefined)}
        versions={
          <EditorVersionsMenu
            project={project}
            versionId={version?.id ?? 'main'}
            durationMs={load.durationMs}
            mainDocument={() => (version === null ? (state.document ?? load.mainDocument) : load.mainDocument)}
            trim={state.document?.editState.trim ?? { startMs: 0, endMs: load.durationMs }}
            flush={editor.flush}
          />
        }
      />
      {showBanner && (
        <AgentBanner
          conflict={state.conflict !== null}
          summary={state.notice?.summary ?? ''}
          busy={state.busy}
          onLoadLatest={() => void editor.loadLatest()}
          onKeepMine={() => void editor.keepMine()}
        />
      )}
      <EditorWorkspace key={state.generation} editor={editor} shortcutsOpen={shortcutsOpen} onShortcutsOpenChange={setShortcutsOpen} />
    </div>
  );
}
