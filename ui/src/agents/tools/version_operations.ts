import { type ProjectEntry, read_project_entry } from '../../common/project/project_entry';
import { MAIN_VERSION_ID } from '../../common/project/version_entries';
import type { NewVersion } from '../../desktop/edit_save_methods';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import { clip_edit } from '../../edit_model/versions/clip_edit';
import { blank_version_edit } from '../../edit_model/versions/read_version_edit';
import {
  check_clip_range,
  check_version_limit,
  type ClipRange,
  new_version_id,
  next_default_version_name,
  range_from_words,
  version_name,
} from '../../edit_model/versions/version_rules';
import { version_argument } from '../catalogue/argument_pieces';
import type { LibraryHost } from '../hosts/library_host';
import { type AgentProject, open_project_for_agent } from './agent_project';
import { find_agent_version, version_fields } from './agent_project_target';
import { read_project_transcript } from '../../edit_model/transcript/project_transcript';
import { names_in_use, version_entry, versions_list } from './version_records';

export const FROM_BLANK_OR_DUPLICATE = 'from must be blank or duplicate';
export const NO_TRANSCRIPT_WORDS_YET = 'This project has no transcript words yet; pass startMs and endMs instead.';
export const NOT_A_CLIP = 'That stretch cannot be a clip';
export const MAIN_CANNOT_BE_DELETED = "Main is the recording's own edit and cannot be deleted.";
const UNREADABLE_REPLY = 'Vantorix could not read the project after the change';

/** The version operations of the desktop adapter. */
export interface VersionOperations {
  listVersions(videoId: unknown): Promise<unknown>;
  createVersion(args: Readonly<Record<string, unknown>>): Promise<unknown>;
  createClip(args: Readonly<Record<string, unknown>>): Promise<unknown>;
  updateVersion(args: Readonly<Record<string, unknown>>): Promise<unknown>;
  deleteVersion(videoId: unknown, versionId: unknown): Promise<unknown>;
}

type Versions = Pick<
  LibraryHost,
  'getProject' | 'cursorLog' | 'keyLog' | 'probeDurationMs' | 'transcript' | 'createVersions' | 'updateVersion' | 'setDefaultVersion' | 'deleteVersion'
>;

function project_of(reply: unknown): ProjectEntry {
  const project = read_project_entry(reply);
  if (project === null) throw new Error(UNREADABLE_REPLY);
  return project;
}

/** The version a source argument names ("main" naming Main), else the project's default one, else Main. */
function source_version_id(project: ProjectEntry, given: unknown): string | null {
  return typeof given === 'string' && given !== '' ? version_argument(given) : version_argument(project.defaultVersionId);
}

async function clip_range(host: Versions, opened: AgentProject, args: Readonly<Record<string, unknown>>): Promise<{ range: ClipRange; fromWords: boolean }> {
  try {
    if (args.fromIndex !== undefined && args.fromIndex !== null) {
      const words = (await read_project_transcript(host, opened.project, opened.durationMs)).words;
      if (words === null) throw new Error(NO_TRANSCRIPT_WORDS_YET);
      const from = Math.trunc(Number(args.fromIndex));
      const to = args.toIndex === undefined || args.toIndex === null ? from : Math.trunc(Number(args.toIndex));
      const stretch = range_from_words(words, from, to);
      const checked = check_clip_range(stretch.startMs, stretch.endMs, opened.durationMs);
      if ('error' in checked) throw new Error(checked.error);
      return { range: checked.range, fromWords: true };
    }
    const checked = check_clip_range(args.startMs, args.endMs, opened.durationMs);
    if ('error' in checked) throw new Error(checked.error);
    return { range: checked.range, fromWords: false };
  } catch (error) {
    throw new Error(error instanceof Error && error.message !== '' ? error.message : NOT_A_CLIP);
  }
}

export function version_operations(host: Versions, uuid?: () => string): VersionOperations {
  const open = (videoId: unknown, versionId: unknown) => open_project_for_agent(host, videoId, versionId);
  const created = async (opened: AgentProject, record: NewVersion) => {
    const project = project_of(await host.createVersions(opened.project.id, [record]));
    const version = project.versions.find((candidate) => candidate.id === record.id) ?? null;
    if (version === null) throw new Error(UNREADABLE_REPLY);
    return { videoId: project.id, created: version_entry(project, version, opened.durationMs) };
  };
  return {
    listVersions: async (videoId) => {
      const opened = await open(videoId, null);
      return versions_list(opened.project, opened.durationMs);
    },

    createVersion: async (args) => {
      const from = args.from ?? 'duplicate';
      if (from !== 'blank' && from !== 'duplicate') throw new Error(FROM_BLANK_OR_DUPLICATE);
      const main = await open(args.videoId, null);
      const id = new_version_id(uuid);
      if (from === 'blank') {
        check_version_limit(main.project.versions.length);
        return created(main, {
          id,
          name: version_name(args.name, next_default_version_name('version', names_in_use(main.project))),
          kind: 'version',
          source: { kind: 'blank' },
          editState: blank_version_edit(main.project, main.durationMs),
          zoomEffects: [],
        });
      }
      const source = await open(args.videoId, source_version_id(main.project, args.fromVersionId));
      check_version_limit(source.project.versions.length);
      const title = source.version?.title ?? null;
      return created(source, {
        id,
        name: version_name(args.name, `${version_fields(source).versionName} copy`),
        kind: source.version?.kind === 'clip' ? 'clip' : 'version',
        source: { kind: 'duplicate', fromVersionId: source.version?.id ?? MAIN_VERSION_ID },
        editState: normalize_edit_state(structuredClone(source.editState), source.durationMs, source.hasCameraLayer),
        zoomEffects: structuredClone(source.zoomEffects),
        ...(title !== null && title !== '' ? { title } : {}),
      });
    },

    createClip: async (args) => {
      const first = await open(args.videoId, args.fromVersionId);
      const sourceId = source_version_id(first.project, args.fromVersionId);
      const source = sourceId === (first.version?.id ?? null) ? first : await open(args.videoId, sourceId);
      const { range, fromWords } = await clip_range(host, source, args);
      check_version_limit(source.project.versions.length);
      const clip = clip_edit(source.editState, source.zoomEffects as readonly ZoomEffect[], range, source.durationMs, source.hasCameraLayer);
      const reply = await created(source, {
        id: new_version_id(uuid),
        name: version_name(args.name, next_default_version_name('clip', names_in_use(source.project))),
        kind: 'clip',
        source: { kind: fromWords ? 'transcript' : 'selection', fromVersionId: source.version?.id ?? MAIN_VERSION_ID },
        editState: clip.editState,
        zoomEffects: clip.zoomEffects,
      });
      return { ...reply, range };
    },

    updateVersion: async (args) => {
      const opened = await open(args.videoId, null);
      const version = find_agent_version(opened.project, version_argument(args.versionId));
      const target = version?.id ?? MAIN_VERSION_ID;
      let project = opened.project;
      if (typeof args.name === 'string' && args.name !== '') project = project_of(await host.updateVersion(project.id, target, { name: args.name }));
      if (args.makeDefault === true) project = project_of(await host.setDefaultVersion(project.id, target));
      return versions_list(project, opened.durationMs);
    },

    deleteVersion: async (videoId, versionId) => {
      const opened = await open(videoId, null);
      const wanted = version_argument(versionId);
      if (wanted === null) throw new Error(MAIN_CANNOT_BE_DELETED);
      const version = find_agent_version(opened.project, wanted)!;
      const project = project_of(await host.deleteVersion(opened.project.id, version.id));
      return { deleted: { versionId: version.id, name: version.name }, ...versions_list(project, opened.durationMs) };
    },
  };
}
