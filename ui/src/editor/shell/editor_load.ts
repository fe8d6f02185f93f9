import { error_text } from '../../common/error_text';
import { fields, list } from '../../common/record_values';
import { type ProjectEntry, type ProjectVersion, read_project_entry } from '../../common/project/project_entry';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { add_default_camera, initial_recording_edit } from '../../edit_model/state/initial_edit';
import { read_zoom_effects } from '../../edit_model/zoom/zoom_effects';
import type { EditorDocument } from './editor_document';

export const NO_SCREEN_VIDEO = 'This recording has no screen video';
export const UNREADABLE_RECORDING = 'The recording file could not be read';
export const OPEN_FAILED = 'This recording could not be opened';
export const CAMERA_NOT_SAVED = 'The camera could not be saved with this recording';
/** How the core's refusal of a save made from an older revision begins. */
export const CONFLICT_PREFIX = 'This project changed outside the editor';

/** What loading needs of the core and of the recording's files. */
export interface EditorLoadServices {
  getProject(id: string): Promise<unknown>;
  saveProjectEdits(id: string, editState: object, zoomEffects: readonly unknown[], baseRevision: number): Promise<unknown>;
  getCaptionTrack(id: string): Promise<unknown>;
  /** The JSON of a file of the project's folder, or null when it cannot be read. */
  readProjectJson(project: ProjectEntry, name: string): Promise<unknown>;
  /** The screen file's duration in ms from its metadata; 0 when it cannot be read. */
  probeDuration(project: ProjectEntry, name: string): Promise<number>;
  /** Shows a warning with its detail (the camera error of a recording without an edit). */
  warn(message: string, detail: string): void;
}

/** A caption track with at least one cue, as the core keeps it. */
export interface CaptionTrack {
  readonly language: string | null;
  readonly revision: number;
  readonly cues: readonly { readonly startMs: number; readonly endMs: number; readonly text: string }[];
  readonly style: unknown;
}

export interface EditorLoadResult {
  readonly project: ProjectEntry;
  readonly version: ProjectVersion | null;
  /** The revision the editor starts from: the version's, else the project's. */
  readonly revision: number;
  readonly durationMs: number;
  readonly hasCameraLayer: boolean;
  readonly document: EditorDocument;
  readonly mainDocument: EditorDocument;
  readonly cursorSamples: readonly (readonly number[])[];
  readonly captions: CaptionTrack | null;
}

function entry_of(value: unknown): ProjectEntry {
  const project = read_project_entry(value);
  if (project === null) throw new Error(OPEN_FAILED);
  return project;
}

/** The pointer samples of a cursor log: each at least [t, x, y]. */
export function cursor_samples(cursorLog: unknown): number[][] {
  return list(fields(cursorLog)?.samples).filter((sample): sample is number[] => Array.isArray(sample) && sample.length >= 3);
}

/** A project's caption track with the version's style over the track's own; null without cues. */
export function read_captions(value: unknown, duration: number, versionStyle: unknown): CaptionTrack | null {
  const track = fields(value);
  if (track === null) return null;
  const cues = list(track.cues).flatMap((entry) => {
    const cue = fields(entry);
    if (cue === null || typeof cue.startMs !== 'number' || typeof cue.endMs !== 'number' || typeof cue.text !== 'string') return [];
    const startMs = Math.max(0, Math.min(duration, cue.startMs));
    const endMs = Math.max(startMs, Math.min(duration, cue.endMs));
    // The id and word timings go along for the exports that burn captions in.
    const extra = { ...(typeof cue.id === 'string' ? { id: cue.id } : {}), ...(Array.isArray(cue.words) ? { words: cue.words } : {}) };
    return endMs > startMs ? [{ startMs, endMs, text: cue.text, ...extra }] : [];
  });
  if (cues.length === 0) return null;
  return {
    language: typeof track.language === 'string' ? track.language : null,
    revision: typeof track.revision === 'number' ? track.revision : 0,
    cues,
    style: versionStyle ?? track.style ?? null,
  };
}

async function recording_duration(services: EditorLoadServices, project: ProjectEntry, screen: string): Promise<number> {
  if (project.durationMs > 0) return project.durationMs;
  const probed = await services.probeDuration(project, screen).catch(() => 0);
  return Number.isFinite(probed) && probed > 0 ? probed : 0;
}

function document_of(state: unknown, zooms: unknown, duration: number, hasCamera: boolean, mode: string, cameraFile: boolean) {
  const editState = normalize_edit_state(state, duration, hasCamera);
  const withCamera = add_default_camera(editState, mode, cameraFile);
  return { document: { editState: withCamera ?? editState, zoomEffects: read_zoom_effects(zooms) }, added: withCamera !== null };
}

async function load_once(services: EditorLoadServices, id: string, versionId: string): Promise<EditorLoadResult> {
  let project = entry_of(await services.getProject(id));
  const screen = project.files.screen;
  if (screen === null || screen === '') throw new Error(NO_SCREEN_VIDEO);
  const durationMs = await recording_duration(services, project, screen);
  if (durationMs <= 0) throw new Error(UNREADABLE_RECORDING);
  const cursorLog = await services.readProjectJson(project, project.files.cursor ?? 'cursor.json').catch(() => null);
  const cameraFile = project.files.camera !== null && project.files.camera !== '';
  const hasCameraLayer = project.mode === 'screen_camera' && cameraFile;

  let mainDocument: EditorDocument;
  if (project.editState !== null && project.editState !== undefined) {
    const main = document_of(project.editState, project.zoomEffects, durationMs, hasCameraLayer, project.mode, cameraFile);
    mainDocument = main.document;
    if (main.added) {
      project = entry_of(await services.saveProjectEdits(id, mainDocument.editState, mainDocument.zoomEffects, project.editRevision));
    }
  } else {
    if (project.cameraError !== null) services.warn(CAMERA_NOT_SAVED, project.cameraError);
    const keyLog = project.files.keys !== null ? await services.readProjectJson(project, project.files.keys).catch(() => null) : null;
    const first = initial_recording_edit(project, durationMs, cursorLog, keyLog);
    mainDocument = { editState: first.editState, zoomEffects: first.zoomEffects };
    project = entry_of(await services.saveProjectEdits(id, mainDocument.editState, mainDocument.zoomEffects, project.editRevision));
  }

  const version = versionId === 'main' ? null : (project.versions.find((candidate) => candidate.id === versionId) ?? null);
  const document =
    version === null
      ? mainDocument
      : version.editState === null
        ? mainDocument
        : document_of(version.editState, version.zoomEffects, durationMs, hasCameraLayer, project.mode, cameraFile).document;
  const captions = await services.getCaptionTrack(id).then(
    (track) => read_captions(track, durationMs, version?.captionStyle ?? null),
    () => null,
  );
  const samples = cursor_samples(cursorLog);
  return {
    project,
    version,
    revision: version?.editRevision ?? project.editRevision,
    durationMs,
    hasCameraLayer,
    document,
    mainDocument,
    cursorSamples: samples,
    captions,
  };
}

/**
 * Opens a project's edit (`main`) or one of its versions for editing: reads the project, its
 * duration and logs, and builds the first edit (saved at once) when the recording has none. A
 * version the project does not have opens the main edit. A first try that meets another writer's
 * save is tried once more.
 */
export async function load_editor(services: EditorLoadServices, id: string, versionId: string): Promise<EditorLoadResult> {
  try {
    return await load_once(services, id, versionId);
  } catch (error) {
    if (!error_text(error, '').startsWith(CONFLICT_PREFIX)) throw error;
    return load_once(services, id, versionId);
  }
}
