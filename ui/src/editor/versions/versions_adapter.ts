import { type ProjectEntry, read_project_entry } from '../../common/project/project_entry';
import { edit_entries, type EditEntry } from '../../common/project/version_entries';
import type { NewVersion } from '../../desktop/edit_save_methods';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import { clip_edit } from '../../edit_model/versions/clip_edit';
import { blank_version_edit, has_camera_layer, read_version_edit, type VersionEdit } from '../../edit_model/versions/read_version_edit';
import { check_clip_range, check_version_limit, new_version_id, next_default_version_name, version_name } from '../../edit_model/versions/version_rules';

/** What the versions adapter needs of the editor and the core. Every command answers the project. */
export interface VersionsBridge {
  readonly getProject: () => Promise<unknown>;
  readonly createVersions: (versions: readonly NewVersion[]) => Promise<unknown>;
  readonly updateVersion: (versionId: string, patch: Record<string, unknown>) => Promise<unknown>;
  readonly setDefaultVersion: (versionId: string) => Promise<unknown>;
  readonly deleteVersion: (versionId: string) => Promise<unknown>;
  /** The main edit's document as the editor holds it now. */
  readonly mainProject: () => VersionEdit;
  /** Shows an edit in the editor: "main" or a version id. */
  readonly open: (versionId: string) => void;
  /** Takes a project that a command answered as the editor's project. */
  readonly changed: (project: ProjectEntry) => void;
  readonly newId?: () => string;
}

/** One clip asked for: a stretch of source time, its name (blank for the default) and what proposed it. */
export interface ClipRequest {
  readonly startMs: number;
  readonly endMs: number;
  readonly name: string;
  readonly source: unknown;
}

export interface VersionsAdapter {
  readonly versions: readonly EditEntry[];
  readonly activeVersionId: string;
  select(versionId: string): void;
  createBlank(): Promise<string>;
  duplicate(versionId: string): Promise<string>;
  createClips(clips: readonly ClipRequest[], fromVersionId: string): Promise<readonly string[]>;
  rename(versionId: string, name: string): Promise<void>;
  remove(versionId: string): Promise<void>;
  setDefault(versionId: string): Promise<void>;
}

const UNREADABLE_PROJECT = 'The project could not be read';

function entry_of(reply: unknown): ProjectEntry {
  const project = read_project_entry(reply);
  if (project === null) throw new Error(UNREADABLE_PROJECT);
  return project;
}

/** The versions of the open project, and their commands, for the editor's versions menu. */
export function create_versions_adapter(bridge: VersionsBridge, project: ProjectEntry, activeVersionId: string, durationMs: number): VersionsAdapter {
  const versions = edit_entries(project, durationMs);
  const nextId = () => new_version_id(bridge.newId);
  const answered = async (reply: Promise<unknown>): Promise<ProjectEntry> => {
    const changed = entry_of(await reply);
    bridge.changed(changed);
    return changed;
  };
  const fresh = async () => entry_of(await bridge.getProject());

  return {
    versions,
    activeVersionId,
    select: (versionId) => bridge.open(versionId),
    async createBlank() {
      check_version_limit(project.versions.length);
      const id = nextId();
      const names = edit_entries(project, durationMs).map((entry) => entry.name);
      await answered(
        bridge.createVersions([
          {
            id,
            name: next_default_version_name('version', names),
            kind: 'version',
            source: { kind: 'blank' },
            editState: blank_version_edit(project, durationMs),
            zoomEffects: [],
          },
        ]),
      );
      return id;
    },
    async duplicate(fromId) {
      const current = await fresh();
      check_version_limit(current.versions.length);
      const read = read_version_edit(current, fromId, bridge.mainProject(), durationMs);
      const source = current.versions.find((version) => version.id === fromId);
      const shownName = edit_entries(current, durationMs).find((entry) => entry.versionId === fromId)?.name ?? 'Main';
      const id = nextId();
      await answered(
        bridge.createVersions([
          {
            id,
            name: `${shownName} copy`,
            kind: source?.kind === 'clip' ? 'clip' : 'version',
            source: { kind: 'duplicate', fromVersionId: fromId },
            editState: normalize_edit_state(structuredClone(read.editState), durationMs, has_camera_layer(current)),
            zoomEffects: read.zoomEffects.map((effect) => structuredClone(effect)),
            ...(source?.title ? { title: source.title } : {}),
            ...(source?.captionStyle !== undefined && source?.captionStyle !== null ? { captionStyle: source.captionStyle } : {}),
            ...(source?.exportSettings !== undefined && source?.exportSettings !== null ? { exportSettings: source.exportSettings } : {}),
          },
        ]),
      );
      return id;
    },
    async createClips(clips, fromId) {
      const current = await fresh();
      check_version_limit(current.versions.length, clips.length);
      const read = read_version_edit(current, fromId, bridge.mainProject(), durationMs);
      const inUse = edit_entries(current, durationMs).map((entry) => entry.name);
      const made: NewVersion[] = clips.map((clip) => {
        const name = version_name(clip.name, next_default_version_name('clip', inUse));
        inUse.push(name);
        const checked = check_clip_range(clip.startMs, clip.endMs, durationMs);
        if ('error' in checked) throw new Error(checked.error);
        const cut = clip_edit(read.editState, read.zoomEffects as readonly ZoomEffect[], checked.range, durationMs, has_camera_layer(current));
        return {
          id: nextId(),
          name,
          kind: 'clip',
          source: { kind: clip.source, fromVersionId: fromId },
          editState: cut.editState,
          zoomEffects: cut.zoomEffects,
        };
      });
      await answered(bridge.createVersions(made));
      return made.map((version) => version.id);
    },
    async rename(versionId, name) {
      await answered(bridge.updateVersion(versionId, { name }));
    },
    async remove(versionId) {
      await answered(bridge.deleteVersion(versionId));
    },
    async setDefault(versionId) {
      await answered(bridge.setDefaultVersion(versionId));
    },
  };
}
