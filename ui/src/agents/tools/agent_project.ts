import type { ProjectEntry, ProjectVersion } from '../../common/project/project_entry';
import { MAIN_VERSION_ID } from '../../common/project/version_entries';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { initial_recording_edit } from '../../edit_model/state/initial_edit';
import { has_camera_layer, read_version_edit, stored_main_edit } from '../../edit_model/versions/read_version_edit';
import { version_argument } from '../catalogue/argument_pieces';
import type { LibraryHost } from '../hosts/library_host';
import { find_agent_version, read_agent_project } from './agent_project_target';

export const NO_SCREEN_VIDEO = 'This project has no screen video';
export const UNREADABLE_RECORDING = 'The recording file could not be read';
export const STILL_IN_PROGRESS = 'This project is still being recorded or imported. Try again when it is ready.';

export function could_not_record(failure: string | null): string {
  return `This project could not be recorded or imported: ${failure !== null && failure !== '' ? failure : 'unknown error'}`;
}

/** A project as an agent tool works on it: the version (null for Main), its length and the current edit. */
export interface AgentProject {
  readonly project: ProjectEntry;
  readonly version: ProjectVersion | null;
  readonly durationMs: number;
  readonly hasCameraLayer: boolean;
  readonly editState: WorkingEditState;
  readonly zoomEffects: readonly unknown[];
}

export type AgentProjectHost = Pick<LibraryHost, 'getProject' | 'cursorLog' | 'keyLog' | 'probeDurationMs'>;

/** Refuses a project an agent cannot work on yet; the first failing check names why. */
function check_ready(project: ProjectEntry): void {
  if (project.status === 'failed') throw new Error(could_not_record(project.failure));
  if (project.status !== 'ready') throw new Error(STILL_IN_PROGRESS);
  if (project.files.screen === null || project.files.screen === '') throw new Error(NO_SCREEN_VIDEO);
}

async function duration_of(host: AgentProjectHost, project: ProjectEntry): Promise<number> {
  const ms = project.durationMs > 0 ? project.durationMs : await host.probeDurationMs(project);
  if (!(ms > 0)) throw new Error(UNREADABLE_RECORDING);
  return ms;
}

/**
 * Opens `videoId` at `versionId` for a tool: refused unless ready with a screen video of a known
 * length; a project never opened in the editor gets the first edit of its recording, built from
 * its cursor and key logs as the editor builds it.
 */
export async function open_project_for_agent(host: AgentProjectHost, videoId: unknown, versionId: unknown): Promise<AgentProject> {
  const project = await read_agent_project(host, typeof videoId === 'string' ? videoId : String(videoId ?? ''));
  check_ready(project);
  const durationMs = await duration_of(host, project);
  const version = find_agent_version(project, version_argument(versionId));
  const main =
    stored_main_edit(project, durationMs) ??
    initial_recording_edit(project, durationMs, await host.cursorLog(project), await host.keyLog(project));
  const edit = read_version_edit(project, version?.id ?? MAIN_VERSION_ID, main, durationMs);
  return {
    project,
    version,
    durationMs,
    hasCameraLayer: has_camera_layer(project),
    editState: edit.editState,
    zoomEffects: edit.zoomEffects,
  };
}
