import type { ProjectEntry } from '../../common/project/project_entry';
import { MAIN_VERSION_ID } from '../../common/project/version_entries';
import { normalize_edit_state } from '../state/edit_state_normalize';
import type { WorkingEditState } from '../state/edit_state_types';
import { add_default_camera, default_edit_state } from '../state/initial_edit';
import { to_working_form } from '../tracks/track_form';

/** An edit as a new version starts from it: its state in the working form and its zoom effects. */
export interface VersionEdit {
  readonly editState: WorkingEditState;
  readonly zoomEffects: readonly unknown[];
}

/** Whether the project's camera layer is there to show: a "screen_camera" recording with a camera file. */
export function has_camera_layer(project: Pick<ProjectEntry, 'mode' | 'files'>): boolean {
  return project.mode === 'screen_camera' && typeof project.files.camera === 'string' && project.files.camera !== '';
}

function normalised(state: unknown, project: ProjectEntry, durationMs: number): WorkingEditState {
  const working = to_working_form(state) as unknown as WorkingEditState;
  const camera = has_camera_layer(project);
  const withCamera = add_default_camera(working, project.mode, camera) ?? working;
  return normalize_edit_state(withCamera, durationMs, camera);
}

/** Main's stored edit, completed and normalised, with a copy of its zoom effects; null when the project has none yet. */
export function stored_main_edit(project: ProjectEntry, durationMs: number): VersionEdit | null {
  if (project.editState === null || project.editState === undefined) return null;
  return { editState: normalised(project.editState, project, durationMs), zoomEffects: structuredClone(project.zoomEffects) };
}

/**
 * The edit with `versionId`: a version's stored state (Main's current one when it has none) and a
 * copy of its own zoom effects; for Main, the project's state, or Main's open document without one.
 * A stored state gets the default camera layer where the recording has one, and is normalised.
 */
export function read_version_edit(project: ProjectEntry, versionId: string, mainDocument: VersionEdit, durationMs: number): VersionEdit {
  if (versionId !== MAIN_VERSION_ID) {
    const version = project.versions.find((candidate) => candidate.id === versionId);
    if (version !== undefined && version.editState !== null && version.editState !== undefined) {
      return { editState: normalised(version.editState, project, durationMs), zoomEffects: structuredClone(version.zoomEffects) };
    }
    // A version saved before its first edit still has its own zooms: they replace Main's, never mix with them.
    return {
      editState: normalize_edit_state(structuredClone(mainDocument.editState), durationMs, has_camera_layer(project)),
      zoomEffects: structuredClone(version?.zoomEffects ?? []),
    };
  }
  return stored_main_edit(project, durationMs) ?? mainDocument;
}

/** The edit of a new blank version: the recording's own first look, for its mode. */
export function blank_version_edit(project: ProjectEntry, durationMs: number): WorkingEditState {
  const both = has_camera_layer(project) && typeof project.files.screen === 'string' && project.files.screen !== '';
  const mode = both ? 'screen_camera' : 'screen';
  return normalize_edit_state(default_edit_state(mode, null, durationMs), durationMs, both);
}
