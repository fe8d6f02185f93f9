import { useMemo, useState } from 'react';
import type { EditorCloudMedia } from '../../common/media/editor_media';
import { error_text } from '../../common/error_text';
import { project_file_path } from '../../common/project/project_entry';
import { toast } from '../../common/ui/toast';
import { Spinner } from '../../common/ui/spinner';
import { app_config } from '../../desktop/app_config';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { core_encoding } from '../export/core_encoding';
import { useExportDestinations } from '../export/destinations/use_export_destinations';
import { published_is_current } from '../export/destinations/publishing';
import type { EditSource } from '../export/edit_source';
import { GifDialog } from '../export/gif/gif_dialog';
import { ExportPage } from '../export/page/export_page';
import { publish_label, PublishDialog } from '../export/publish/publish_dialog';
import { usePublish, type PublishHost } from '../export/publish/use_publish';
import { edit_timeline_map } from '../../edit_model/tracks/edit_timeline';
import { ShareDialog } from '../cloud/share_dialog';
import { UpdateDialog } from '../cloud/update_dialog';
import { EditorVersionsMenu } from '../versions/editor_versions_menu';
import { AgentBanner } from './agent_banner';
import { EditorHeader } from './editor_header';
import { EditorUnavailable } from './editor_unavailable';
import { is_format_entry, turn_into_entries, turn_into_web_path, type TurnIntoId } from './header_menus';
import { FORMAT_PRESETS, type FormatPresetId } from '../../edit_model/look/format_presets';
import { FormatDialog } from '../social/format_dialog';
import { format_failed_text, FORMAT_KEEPS_MAIN, format_made_text, type FormatRequest, make_format_version, type MainVersionServices, NO_CAPTIONS_NOTE, NO_CAPTIONS_YET } from '../social/make_format';
import { EditorTemplates, type TemplateDialog } from '../social/editor_templates';
import { template_calls, TEMPLATES_NEED_SIGN_IN } from '../social/look_templates';
import { capture_look } from '../../edit_model/look/look_template';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { EditorWorkspace, type TranscriptPane } from './editor_workspace';
import { EditorMediaContext, useEditorMedia } from './editor_media_context';
import { type OverlayAddresses, useOverlayAddresses } from './use_overlay_addresses';
import { type AudioAddresses, useAudioAddresses } from './use_audio_addresses';
import { useVideoEditor, type VideoEditorModel } from './use_video_editor';

export interface VideoEditorProps {
  readonly projectId: string;
  /** A version id, or "main" for the recording's own edit. */
  readonly versionId: string;
  /** The view over the editor: "export" shows the export page. */
  readonly view?: string | null;
  /** The transcript pane's content, which transcription brings. */
  readonly transcriptPane?: TranscriptPane | undefined;
  /**
   * The account's media shelf for the panels that place pictures, GIFs, clips and audio; null
   * while no backend client is signed in, when those panels ask for the sign-in instead.
   */
  readonly cloudMedia?: EditorCloudMedia | null | undefined;
}

/** The video editor of one recording's edit: header, agent banner and the workspace. */
export function VideoEditor({ projectId, versionId, view = null, transcriptPane, cloudMedia = null }: VideoEditorProps) {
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
        <EditorMediaContext.Provider value={cloudMedia}>
          <OpenEditor editor={editor} view={view} shortcutsOpen={shortcutsOpen} onShortcutsOpenChange={setShortcutsOpen} transcriptPane={transcriptPane} />
        </EditorMediaContext.Provider>
      )}
    </div>
  );
}

interface OpenEditorProps {
  readonly editor: VideoEditorModel;
  readonly view: string | null;
  readonly shortcutsOpen: boolean;
  readonly onShortcutsOpenChange: (open: boolean) => void;
  readonly transcriptPane: TranscriptPane | undefined;
}

/** A loaded edit: the editor, or its export page, with the destinations both save through. */
function OpenEditor({ editor, view, shortcutsOpen, onShortcutsOpenChange, transcriptPane }: OpenEditorProps) {
  const { bridge, desktop_api } = useWindowServices();
  const coreEncoding = useMemo(() => core_encoding(desktop_api), [desktop_api]);
  const navigate = useNavigate();
  const { state } = editor;
  const project = state.project!;
  const load = state.load!;
  const document = state.document!;
  const destinations = useExportDestinations(project);
  const [playhead] = useState(() => ({ current: () => 0 }));
  const media = useEditorMedia();
  const overlayAddresses = useOverlayAddresses(media, document.editState);
  const audioAddresses = useAudioAddresses(media, document.editState);
  const source: EditSource = {
    project,
    editState: document.editState,
    zoomEffects: document.zoomEffects,
    durationMs: load.durationMs,
    hasCameraLayer: load.hasCameraLayer,
    cursorSamples: load.cursorSamples,
    captions: load.captions,
    mediaFiles: overlayAddresses.records,
    audioFiles: audioAddresses.addresses,
  };
  const fileAddress = (path: string) => bridge.convertFileSrc(path, 'asset');
  const backToEditor = () => navigate({ name: 'editor', id: project.id, ...(load.version !== null ? { version: load.version.id } : {}) });
  if (view === 'export') {
    return (
      <>
        {overlayAddresses.resolver}
        {audioAddresses.resolver}
        <ExportPage source={source} version={load.version} destinations={destinations} directEncoding={app_config.features.realExport} fileAddress={fileAddress} coreEncoding={coreEncoding} save={editor.flush} onBack={backToEditor} />
      </>
    );
  }
  return (
    <>
      {overlayAddresses.resolver}
      {audioAddresses.resolver}
      <ReadyEditor
        editor={editor}
        overlayAddresses={overlayAddresses}
        audioAddresses={audioAddresses}
        source={source}
        fileAddress={fileAddress}
        playhead={playhead}
        shortcutsOpen={shortcutsOpen}
        onShortcutsOpenChange={onShortcutsOpenChange}
        transcriptPane={transcriptPane}
      />
      {view === 'gif' && (
        <GifDialog
          host={{ source, title: load.version?.title ?? project.title, playheadSourceMs: playhead.current(), fileAddress, coreEncoding, destinations, save: editor.flush }}
          destinations={destinations}
          onClose={backToEditor}
        />
      )}
    </>
  );
}

interface ReadyEditorProps {
  readonly editor: VideoEditorModel;
  readonly source: EditSource;
  readonly fileAddress: (path: string) => string;
  /** Filled by the workspace with where its playhead stands. */
  readonly playhead: { current: () => number };
  readonly shortcutsOpen: boolean;
  readonly onShortcutsOpenChange: (open: boolean) => void;
  readonly transcriptPane: TranscriptPane | undefined;
  readonly overlayAddresses: OverlayAddresses;
  readonly audioAddresses: AudioAddresses;
}

function ReadyEditor({ editor, source, fileAddress, playhead, shortcutsOpen, onShortcutsOpenChange: setShortcutsOpen, transcriptPane, overlayAddresses, audioAddresses }: ReadyEditorProps) {
  const { desktop_api } = useWindowServices();
  const navigate = useNavigate();
  const { state } = editor;
  const [publishing, setPublishing] = useState(false);
  const project = state.project!;
  const load = state.load!;
  const version = load.version;
  const title = version?.title ?? project.title;
  const publishTarget = version === null ? project : (project.versions.find((entry) => entry.id === version.id) ?? version);
  const publishCurrent = published_is_current(project, version?.id ?? null);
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
  const [formatPreset, setFormatPreset] = useState<FormatPresetId | null>(null);
  const signedIn = backend_ready(useCloud());
  const templates = useMemo(() => template_calls({ call: (name, args) => desktop_api.mediaCloudCall(name, args), signedIn: async () => signedIn }), [desktop_api, signedIn]);
  const [templateDialog, setTemplateDialog] = useState<TemplateDialog | null>(null);
  const turnInto = (id: TurnIntoId) => {
    if (id === 'gif') return openView('gif');
    if (id === 'template-save' || id === 'template-apply') return setTemplateDialog(id === 'template-save' ? 'save' : 'apply');
    // The disabled Templates entry only says why templates cannot be used.
    if (id === 'templates') return;
    if (is_format_entry(id)) return setFormatPreset(id);
    if (project.cloud !== null) navigate({ name: 'web', path: turn_into_web_path(id, project.cloud.videoId) });
  };
  const mainVersionServices: MainVersionServices = {
    getProject: () => desktop_api.getProject(project.id),
    createVersions: (versions) => desktop_api.createVersions(project.id, versions),
    mainDocument: () => (version === null ? (state.document ?? load.mainDocument) : load.mainDocument),
    captionTracks: { captionTrack: desktop_api.getCaptionTrack, saveCaptionTrack: desktop_api.saveCaptionTrack, transcript: desktop_api.getTranscript },
  };
  const makeFormat = async (request: FormatRequest) => {
    const label = FORMAT_PRESETS[request.preset].label;
    try {
      await editor.flush();
      const made = await make_format_version(mainVersionServices, request, load.durationMs);
      setFormatPreset(null);
      toast.success(format_made_text(label), { description: FORMAT_KEEPS_MAIN });
      if (!made.hasCaptions) toast(NO_CAPTIONS_YET, { description: NO_CAPTIONS_NOTE });
      navigate({ name: 'editor', id: project.id, version: made.id });
    } catch (error) {
      toast.error(error_text(error, format_failed_text(label)));
    }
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
        turnInto={turn_into_entries(project, app_config.features.socialPresets, signedIn ? null : TEMPLATES_NEED_SIGN_IN)}
        onTurnInto={turnInto}
        onShortcuts={() => setShortcutsOpen(true)}
        settings={{ open: state.tool === 'settings', onToggle: () => editor.openTool(state.tool === 'settings' ? 'select' : 'settings') }}
        publish={{ label: publish_label(publishCurrent), rendering: publishTarget.publish.status === 'rendering', onClick: () => setPublishing(true) }}
        onShowFolder={() => void desktop_api.revealPath(project.dir).catch(() => undefined)}
        cloudActions={
          <>
            <UpdateDialog project={project} onProjectChange={editor.replaceProject} />
            <ShareDialog project={project} onProjectChange={editor.replaceProject} />
          </>
        }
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
      <FormatDialog preset={formatPreset} videoTitle={title} onClose={() => setFormatPreset(null)} onCreate={makeFormat} />
      <EditorTemplates
        dialog={templateDialog}
        onClose={() => setTemplateDialog(null)}
        calls={templates}
        services={mainVersionServices}
        durationMs={load.durationMs}
        look={async () => {
          await editor.flush();
          return capture_look(source.editState, load.captions?.style ?? null);
        }}
        flush={editor.flush}
        onMade={(id) => navigate({ name: 'editor', id: project.id, version: id })}
      />
      <EditorWorkspace key={state.generation} editor={editor} overlayAddresses={overlayAddresses} audioAddresses={audioAddresses} playhead={playhead} shortcutsOpen={shortcutsOpen} onShortcutsOpenChange={setShortcutsOpen} transcriptPane={transcriptPane} />
      {publishing && (
        <PublishEditor
          host={{ source, versionId: version?.id ?? null, services: desktop_api, fileAddress, coreEncoding: core_encoding(desktop_api), saveForPublish: editor.saveForPublish, replaceProject: editor.replaceProject }}
          title={title}
          current={publishCurrent}
          lastError={publishTarget.publish.status === 'error' ? publishTarget.publish.error : null}
          onClose={() => setPublishing(false)}
        />
      )}
    </div>
  );
}

function PublishEditor({ host, title, current, lastError, onClose }: { readonly host: PublishHost; readonly title: string; readonly current: boolean; readonly lastError: string | null; readonly onClose: () => void }) {
  const model = usePublish(host);
  // The dialog keeps the name it opened with, also once its own run made the file current.
  const [label] = useState(current);
  const lengthMs = edit_timeline_map(host.source.durationMs, host.source.editState.cuts, host.source.editState.trim).durationMs;
  return <PublishDialog model={model} title={title} lengthMs={lengthMs} current={label} lastError={lastError} onClose={onClose} />;
}
