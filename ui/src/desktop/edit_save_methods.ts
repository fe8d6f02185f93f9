import { to_track_form } from '../edit_model/tracks/track_form';
import type { Invoke } from './command_transport';

/** One new version or clip for `create_versions`; its edit state is sent in the stored form. */
export interface NewVersion {
  readonly id: string;
  readonly name: string;
  readonly kind: 'version' | 'clip';
  readonly editState: object;
  readonly zoomEffects?: readonly unknown[];
  readonly source?: unknown;
  readonly title?: string | null;
  readonly captionStyle?: unknown;
  readonly exportSettings?: unknown;
}

/**
 * The commands that save edit states. Each converts its edit state to the stored track form (a
 * state already in that form goes as it is) and sends a missing revision or overwrite as null;
 * what the core refuses comes back as its own sentence.
 */
export function createEditSaveMethods(invoke: Invoke) {
  return {
    saveProjectEdits: (
      id: string,
      editState: object,
      zoomEffects: readonly unknown[],
      baseRevision?: number | null,
      overwrite?: boolean | null,
    ) =>
      invoke('save_project_edits', {
        id,
        editState: to_track_form(editState as Record<string, unknown>),
        zoomEffects,
        baseRevision: baseRevision ?? null,
        overwrite: overwrite ?? null,
      }),
    saveVersionEdits: (
      id: string,
      versionId: string,
      editState: object,
      zoomEffects: readonly unknown[],
      baseRevision?: number | null,
      overwrite?: boolean | null,
    ) =>
      invoke('save_version_edits', {
        id,
        versionId,
        editState: to_track_form(editState as Record<string, unknown>),
        zoomEffects,
        baseRevision: baseRevision ?? null,
        overwrite: overwrite ?? null,
      }),
    createVersions: (id: string, versions: readonly NewVersion[]) =>
      invoke('create_versions', {
        id,
        versions: versions.map((version) => ({
          ...version,
          editState: to_track_form(version.editState as Record<string, unknown>),
        })),
      }),
  };
}
