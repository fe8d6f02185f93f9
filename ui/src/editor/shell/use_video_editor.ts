import { useCallback, useEffect, useMemo, useReducer, useRef } from 'react';
import { error_text } from '../../common/error_text';
import { project_file_path, type ProjectEntry } from '../../common/project/project_entry';
import { fields } from '../../common/record_values';
import { toast } from '../../common/ui/toast';
import { useListen } from '../../common/use_listen';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { clip_edit } from '../../edit_model/versions/clip_edit';
import { new_version_id, next_default_version_name } from '../../edit_model/versions/version_rules';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import { TrackOpError } from '../../edit_model/tracks/overlay_tracks';
import { check_track_limits } from '../../edit_model/tracks/track_limits';
import { probe_media_duration } from '../preview/media_duration';
import { agent_summary } from './agent_banner_text';
import { DocumentSaver, SAVE_PROJECT_FAILED } from './document_saver';
import type { EditorDocument, Selection } from './editor_document';
import { type CaptionTrack, type EditorLoadServices, load_editor, OPEN_FAILED } from './editor_load';
import { agent_reload_due, editor_reducer, INITIAL_EDITOR_STATE } from './editor_reducer';
import type { ToolId } from './editor_tools';
import { SAVE_FAILED, SaveQueue, WINDOW_TIMERS } from './save_queue';

export const AGENT_RELOAD_DELAY_MS = 150;
export const UPDATED_BY_AGENT = 'Updated by an AI agent';
export const LATEST_FAILED = 'The latest version could not be loaded';
export const RENAME_FAILED = 'Could not rename the recording';
export const CLIP_FAILED = 'The clip could not be made';
const CAMERA_WARNING_MS = 12_000;
const MAIN = 'main';
/** The one notice the timeline's refusals share, so that a new one replaces the last. */
export const TIMELINE_NOTICE = 'timeline';

function same_document(a: EditorDocument, b: EditorDocument): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

/**
 * Where an edit is read from and written to when it is not a project of this computer's library
 * (a cloud video): the loading services and the save, which answers the project entry as the core
 * would.
 */
export interface EditStore {
  readonly load: EditorLoadServices;
  readonly saveEdits: (document: EditorDocument, baseRevision: number) => Promise<unknown>;
}

/**
 * One open edit of a recording: loads it, keeps its document with undo, writes every change back
 * through the save queue, and reconciles edits that AI agents save meanwhile.
 */
export function useVideoEditor(projectId: string, versionId: string, store?: EditStore) {
  const { desktop_api, bridge, listeners } = useWindowServices();
  const [state, dispatch] = useReducer(editor_reducer, INITIAL_EDITOR_STATE);
  const navigate = useNavigate();
  const baseRevision = useRef(0);
  const latest = useRef(state);
  latest.current = state;

  const loadServices = useMemo<EditorLoadServices>(
    () => store?.load ?? {
      getProject: (id) => desktop_api.getProject(id),
      saveProjectEdits: (id, editState, zoomEffects, base) => desktop_api.saveProjectEdits(id, editState, zoomEffects, base),
      getCaptionTrack: (id) => desktop_api.getCaptionTrack(id),
      readProjectJson: async (project, name) => {
        const url = bridge.convertFileSrc(project_file_path(project, name), 'asset');
        const reply = await fetch(url);
        return reply.ok ? ((await reply.json()) as unknown) : null;
      },
      probeDuration: (project, name) => probe_media_duration(bridge.convertFileSrc(project_file_path(project, name), 'asset')),
      warn: (message, detail) => toast.warning(message, { description: detail, duration: CAMERA_WARNING_MS }),
    },
    [desktop_api, bridge, store],
  );

  const load = useCallback(async (): Promise<boolean> => {
    try {
      const result = await load_editor(loadServices, projectId, versionId);
      baseRevision.current = result.revision;
      dispatch({ type: 'loaded', result });
      return true;
    } catch (error) {
      dispatch({ type: 'load-failed', message: error_text(error, OPEN_FAILED) });
      return false;
    }
  }, [loadServices, projectId, versionId]);

  useEffect(() => {
    void load();
  }, [load]);

  const editedVersion = state.load?.version?.id ?? MAIN;
  const saver = useMemo(
    () =>
      new DocumentSaver({
        saveEdits: (document, base, overwrite) =>
          store !== undefined
            ? store.saveEdits(document, base)
            : editedVersion === MAIN
            ? desktop_api.saveProjectEdits(projectId, document.editState, document.zoomEffects, base, overwrite || null)
            : desktop_api.saveVersionEdits(projectId, editedVersion, document.editState, document.zoomEffects, base, overwrite || null),
        revisionOf: (project: ProjectEntry) =>
          editedVersion === MAIN ? project.editRevision : (project.versions.find((version) => version.id === editedVersion)?.editRevision ?? 0),
        baseRevision: () => baseRevision.current,
        saved: (project, revision) => {
          baseRevision.current = revision;
          dispatch({ type: 'saved', project, revision });
        },
        conflict: (document) => dispatch({ type: 'conflict', document }),
      }),
    // A new editor (after every load, `generation`) gets a saver and a queue of its own.
    [desktop_api, projectId, editedVersion, state.generation, store],
  );
  const queue = useMemo(
    () =>
      new SaveQueue({
        save: (document) => saver.save(document),
        status: (status) => dispatch({ type: 'status', status }),
        failed: (message) => toast.error(message || SAVE_FAILED),
        timers: WINDOW_TIMERS,
      }),
    [saver],
  );
  useEffect(() => () => queue.dispose(), [queue]);

  // Every change of the document (edits, undo, redo) goes to the queue; the load's own does not.
  const queuedChange = useRef(state.changeCount);
  useEffect(() => {
    if (state.changeCount === queuedChange.current || state.document === null) return;
    queuedChange.current = state.changeCount;
    queue.change(state.document);
  }, [state.changeCount, state.document, queue]);

  useListen(listeners.on_project_edited, (payload: unknown) => {
    const edit = fields(payload);
    if (edit === null || edit.projectId !== projectId || typeof edit.editRevision !== 'number') return;
    const version = typeof edit.versionId === 'string' && edit.versionId !== '' ? edit.versionId : MAIN;
    if (version !== (latest.current.load?.version?.id ?? MAIN)) return;
    dispatch({ type: 'agent-edited', editRevision: edit.editRevision, summary: typeof edit.summary === 'string' ? edit.summary : '' });
  });
  useListen(listeners.on_project_renamed, (payload: unknown) => {
    const rename = fields(payload);
    if (rename?.projectId === projectId && typeof rename.title === 'string') dispatch({ type: 'renamed', title: rename.title });
  });

  const reloadDue = agent_reload_due(state);
  useEffect(() => {
    if (!reloadDue) return;
    const summary = latest.current.notice?.summary ?? '';
    const timer = setTimeout(() => {
      dispatch({ type: 'busy', busy: true });
      void load().then((loaded) => {
        if (loaded) toast.success(UPDATED_BY_AGENT, summary === '' ? {} : { description: agent_summary(summary) });
        else toast.error(LATEST_FAILED);
      });
    }, AGENT_RELOAD_DELAY_MS);
    return () => clearTimeout(timer);
  }, [reloadDue, load]);

  const duration = state.load?.durationMs ?? 0;
  const hasCamera = state.load?.hasCameraLayer ?? false;
  const updateDocument = useCallback(
    (change: (document: EditorDocument) => EditorDocument) =>
      dispatch({
        type: 'edit',
        change: (document) => {
          const next = change(document);
          const normalised = { ...next, editState: normalize_edit_state(next.editState, duration, hasCamera) };
          return same_document(normalised, document) ? document : normalised;
        },
      }),
    [duration, hasCamera],
  );

  const operations = useMemo(
    () => ({
      updateEditState: (change: (state: WorkingEditState) => WorkingEditState) =>
        updateDocument((document) => ({ ...document, editState: change(document.editState) })),
      updateZoomEffects: (change: (zooms: readonly ZoomEffect[]) => readonly ZoomEffect[]) =>
        updateDocument((document) => ({ ...document, zoomEffects: change(document.zoomEffects) })),
      updateDocument,
      applyTrackChange: (change: (document: EditorDocument) => EditorDocument | TrackOpError): boolean => {
        const current = latest.current.document;
        if (current === null) return false;
        const next = change(current);
        const refusal = next instanceof TrackOpError ? next.message : check_track_limits(next.editState, current.editState);
        if (refusal !== null) {
          toast.error(refusal, { id: TIMELINE_NOTICE });
          return false;
        }
        updateDocument(() => next as EditorDocument);
        return true;
      },
      undo: () => dispatch({ type: 'undo' }),
      redo: () => dispatch({ type: 'redo' }),
      saveNow: () => void queue.saveNow(),
      flush: () => queue.flush(),
      /** Publishing saves the current document itself: the queue settles first and writes no more. */
      saveForPublish: async (): Promise<{ readonly editState: WorkingEditState; readonly revision: number }> => {
        await queue.settle();
        const document = latest.current.document;
        if (document === null) throw new Error(SAVE_PROJECT_FAILED);
        await saver.save(document);
        return { editState: document.editState, revision: baseRevision.current };
      },
      /** Takes a project the core answered with outside a save (the publish commands). */
      replaceProject: (project: ProjectEntry) => dispatch({ type: 'saved', project, revision: baseRevision.current }),
      select: (selection: Selection | null) => dispatch({ type: 'select', selection }),
      replaceCaptions: (captions: CaptionTrack | null) => dispatch({ type: 'captions', captions }),
      openTool: (tool: ToolId) => dispatch({ type: 'tool', tool }),
      loadLatest: async () => {
        dispatch({ type: 'busy', busy: true });
        queue.drop();
        saver.release();
        if (!(await load())) toast.error(LATEST_FAILED);
      },
      keepMine: async () => {
        dispatch({ type: 'busy', busy: true });
        try {
          await saver.keepMine();
          dispatch({ type: 'conflict', document: null });
        } catch (error) {
          toast.error(error_text(error, SAVE_PROJECT_FAILED));
        } finally {
          dispatch({ type: 'busy', busy: false });
        }
      },
      createClip: async (request: { readonly name: string | null; readonly startMs: number; readonly endMs: number }) => {
        const current = latest.current;
        if (current.project === null || current.document === null || current.load === null) return;
        try {
          await queue.flush();
          const made = clip_edit(current.document.editState, current.document.zoomEffects, request, current.load.durationMs, current.load.hasCameraLayer);
          const id = new_version_id();
          const name = request.name ?? next_default_version_name('clip', current.project.versions.map((version) => version.name));
          await desktop_api.createVersions(projectId, [{ id, name, kind: 'clip', editState: made.editState, zoomEffects: made.zoomEffects }]);
          toast.success(`${request.name ?? 'Clip'} made`);
          navigate({ name: 'editor', id: projectId, version: id });
        } catch (error) {
          toast.error(error_text(error, CLIP_FAILED));
          throw error;
        }
      },
      rename: async (title: string) => {
        const project = latest.current.project;
        if (project === null) return;
        try {
          const reply =
            editedVersion === MAIN
              ? await desktop_api.renameProject(projectId, title)
              : await desktop_api.updateVersion(projectId, editedVersion, { title: title === project.title ? null : title });
          const entry = fields(reply);
          dispatch({ type: 'renamed', title: editedVersion === MAIN && typeof entry?.title === 'string' ? entry.title : title });
        } catch (error) {
          toast.error(error_text(error, RENAME_FAILED));
        }
      },
    }),
    [updateDocument, queue, saver, load, desktop_api, projectId, editedVersion, navigate],
  );

  return { state, ...operations };
}

export type VideoEditorModel = ReturnType<typeof useVideoEditor>;
