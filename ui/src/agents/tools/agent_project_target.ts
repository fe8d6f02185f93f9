import { type ProjectEntry, type ProjectVersion, read_project_entry } from '../../common/project/project_entry';
import { version_argument } from '../catalogue/argument_pieces';
import type { LibraryHost } from '../hosts/library_host';

/** A project and the edit a tool works on: a version, or null for Main. */
export interface AgentTarget {
  readonly project: ProjectEntry;
  readonly version: ProjectVersion | null;
}

/** The version fields every project reply carries. */
export interface VersionFields {
  readonly versionId: string;
  readonly versionName: string;
  readonly isDefaultVersion: boolean;
}

export function project_not_found(id: string): string {
  return `Project not found: ${id}. list_videos lists the projects on this computer.`;
}

/** Main for none; otherwise the project's version with that id, or the error naming it. */
export function find_agent_version(project: ProjectEntry, version_id: string | null): ProjectVersion | null {
  if (version_id === null) return null;
  const version = project.versions.find((candidate) => candidate.id === version_id);
  if (version === undefined) throw new Error(`Version not found: ${version_id}. list_versions lists this project's versions.`);
  return version;
}

/** A project by id as the host reads it; any failure or unreadable reply is "Project not found". */
export async function read_agent_project(host: Pick<LibraryHost, 'getProject'>, id: string): Promise<ProjectEntry> {
  let project: ProjectEntry | null = null;
  try {
    project = read_project_entry(await host.getProject(id));
  } catch {
    // The core's sentence says why it could not read it; the agent needs to know which id to fix.
  }
  if (project === null) throw new Error(project_not_found(id));
  return project;
}

/** The project of `videoId` and the version that `versionId` names (Main when it names none). */
export async function read_agent_target(host: Pick<LibraryHost, 'getProject'>, video_id: unknown, version_id: unknown): Promise<AgentTarget> {
  const project = await read_agent_project(host, typeof video_id === 'string' ? video_id : String(video_id ?? ''));
  return { project, version: find_agent_version(project, version_argument(version_id)) };
}

export function version_fields({ project, version }: AgentTarget): VersionFields {
  const versionId = version?.id ?? 'main';
  const main_name = project.mainVersionName ?? '';
  const default_id = project.defaultVersionId === null || project.defaultVersionId === '' ? 'main' : project.defaultVersionId;
  return {
    versionId,
    versionName: version?.name ?? (main_name === '' ? 'Main' : main_name),
    isDefaultVersion: default_id === versionId,
  };
}

/** The edit revision of the target in a project as a command returned it. */
export function target_revision(project: unknown, version_id: string | null): number | null {
  const entry = read_project_entry(project);
  if (entry === null) return null;
  if (version_id === null) return entry.editRevision;
  return entry.versions.find((version) => version.id === version_id)?.editRevision ?? null;
}
