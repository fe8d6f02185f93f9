import type { ProjectEntry, ProjectVersion } from '../../common/project/project_entry';
import { edit_range, MAIN_VERSION_ID } from '../../common/project/version_entries';
import { edit_timeline_map } from '../../edit_model/tracks/edit_timeline';
import { version_fields } from './agent_project_target';
import { published_state } from './agent_records';

function stored_cuts_and_trim(state: unknown): { cuts: unknown; trim: unknown } {
  const record = typeof state === 'object' && state !== null ? (state as Record<string, unknown>) : {};
  return { cuts: record.cuts, trim: record.trim };
}

/** One edit of a recording as the version tools answer it: Main when `version` is null. */
export function version_entry(project: ProjectEntry, version: ProjectVersion | null, durationMs: number) {
  const fields = version_fields({ project, version });
  const state = version === null ? project.editState : version.editState;
  const { cuts, trim } = stored_cuts_and_trim(state);
  const range = edit_range(state, durationMs);
  return {
    ...fields,
    name: fields.versionName,
    kind: version?.kind ?? 'version',
    isDefault: fields.isDefaultVersion,
    order: version?.order ?? 0,
    editRevision: version?.editRevision ?? project.editRevision,
    ...(range === undefined ? {} : { range }),
    title: version?.title ?? project.title,
    editedDurationMs: edit_timeline_map(durationMs, cuts, trim).durationMs,
    rendition: published_state(version ?? project),
  };
}

/** A project's versions: Main first, then by order and, for equal orders, oldest first. */
export function versions_list(project: ProjectEntry, durationMs: number) {
  const sorted = [...project.versions].sort((a, b) => a.order - b.order || a.createdAt - b.createdAt);
  return {
    videoId: project.id,
    defaultVersionId: project.defaultVersionId === null || project.defaultVersionId === '' ? MAIN_VERSION_ID : project.defaultVersionId,
    versions: [version_entry(project, null, durationMs), ...sorted.map((version) => version_entry(project, version, durationMs))],
  };
}

/** The names in use on a recording, Main's included, for picking a numbered default name. */
export function names_in_use(project: ProjectEntry): string[] {
  return [version_fields({ project, version: null }).versionName, ...project.versions.map((version) => version.name)];
}
