import { read_project_entry, type ProjectEntry } from '../../../common/project/project_entry';
import { MAIN_VERSION_ID } from '../../../common/project/version_entries';
import type { PublishResult } from '../../../desktop/raw_body_methods';
import type { TimeRange, WorkingEditState } from '../../../edit_model/state/edit_state_types';
import { publish_audio_ranges } from '../../../edit_model/tracks/edit_timeline';

/** What publishing needs of the core. */
export interface PublishServices {
  beginPublish(id: string, editRevision: number, versionId: string | null): Promise<unknown>;
  finishPublish(projectId: string, result: PublishResult): Promise<unknown>;
  failPublish(id: string, editRevision: number, message: string, versionId: string | null): Promise<unknown>;
}

/** A saved edit as publishing starts from it. */
export interface SavedEdit {
  readonly editState: WorkingEditState;
  readonly revision: number;
}

/** The published render of one edit: begun for a saved revision, then completed or failed. */
export interface PublishingAdapter {
  /** Saves the edit (through `save`), remembers its audio ranges and marks the render as begun. */
  prepare(save: () => Promise<SavedEdit>): Promise<{ readonly revision: number; readonly project: ProjectEntry }>;
  complete(revision: number, blob: Blob, durationMs: number): Promise<ProjectEntry>;
  fail(revision: number, message: string): Promise<ProjectEntry>;
}

export const PUBLISH_NOT_READ = 'The project could not be read after publishing.';

/** Whether the published file is the render of the edit's current revision. */
export function published_is_current(project: ProjectEntry, versionId: string | null): boolean {
  const target = versionId === null || versionId === MAIN_VERSION_ID ? project : project.versions.find((version) => version.id === versionId);
  return target !== undefined && target.published !== null && target.published.editRevision === target.editRevision;
}

function entry(answer: unknown): ProjectEntry {
  const project = read_project_entry(answer);
  if (project === null) throw new Error(PUBLISH_NOT_READ);
  return project;
}

/** The desktop's publishing of the main edit or of one version of a project. */
export function desktop_publishing(services: PublishServices, target: { readonly projectId: string; readonly versionId: string | null; readonly sourceDurationMs: number }): PublishingAdapter {
  const versionId = target.versionId === MAIN_VERSION_ID ? null : target.versionId;
  // Kept per revision from the start of its render until it completes.
  const ranges = new Map<number, TimeRange[]>();
  return {
    prepare: async (save) => {
      const saved = await save();
      ranges.set(saved.revision, publish_audio_ranges(saved.editState, target.sourceDurationMs));
      const project = entry(await services.beginPublish(target.projectId, saved.revision, versionId));
      return { revision: saved.revision, project };
    },
    complete: async (revision, blob, durationMs) => {
      const project = entry(await services.finishPublish(target.projectId, { blob, editRevision: revision, durationMs, audioRanges: ranges.get(revision) ?? [], versionId }));
      ranges.delete(revision);
      return project;
    },
    fail: async (revision, message) => entry(await services.failPublish(target.projectId, revision, message, versionId)),
  };
}
