import { project_file_path, type ProjectEntry } from '../../common/project/project_entry';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { burned_in_caption_overlays } from './captions/burned_in_captions';
import type { ExportRequest } from './pipeline/export_request';
import type { MediaRecord } from '../../render/media/media_source_types';
import { media_objects } from '../../render/media/media_sources';
import { clip_audio_addresses } from '../../edit_model/audio/clip_addresses';

/** What the editor hands its exports of an edit: the edit and the recording it applies to. */
export interface EditSource {
  readonly project: ProjectEntry;
  readonly editState: WorkingEditState;
  readonly zoomEffects: readonly unknown[];
  /** The recording's length. */
  readonly durationMs: number;
  readonly hasCameraLayer: boolean;
  readonly cursorSamples: readonly (readonly number[])[];
  /** The project's caption track with the edit's style, or null; burned in when its style says so. */
  readonly captions: unknown;
  /** The files of the edit's media overlays by media id, where the library's media has answered them. */
  readonly mediaFiles?: ReadonlyMap<string, MediaRecord> | undefined;
  /** The sounds of the library that the edit's audio clips play, by media id, as far as it answered them. */
  readonly audioFiles?: ReadonlyMap<string, string> | undefined;
}

type FileAddress = (path: string) => string;

/**
 * Whether the export can draw the edit's media overlays: the library answered a file for each.
 * An export must open every overlay it is given files for, so an edit whose media are not all
 * known (another version's, or before the library answered) is rendered without them, as it was
 * without the library.
 */
function media_files_known(editState: WorkingEditState, files: ReadonlyMap<string, MediaRecord> | undefined): files is ReadonlyMap<string, MediaRecord> {
  if (files === undefined || files.size === 0) return false;
  return media_objects(editState).every((object) => files.has(object.mediaId!));
}

/** The part of an export request that says what is rendered: the recording's files and the edit. */
export function edit_render_input(source: EditSource, fileAddress: FileAddress, editState: WorkingEditState = source.editState): Pick<ExportRequest, 'primarySrc' | 'screenSrc' | 'cameraSrc' | 'durationMs' | 'editState' | 'zoomEffects' | 'cursorTrack' | 'supplementalTextOverlays' | 'graphicUrls' | 'audioUrls'> {
  const { project } = source;
  const address = (name: string | null) => (name === null || name === '' ? null : fileAddress(project_file_path(project, name)));
  const primary = address(project.files.screen) ?? '';
  const camera = source.hasCameraLayer ? address(project.files.camera) : null;
  return {
    primarySrc: primary,
    ...(camera !== null ? { screenSrc: primary, cameraSrc: camera } : {}),
    durationMs: source.durationMs,
    editState,
    zoomEffects: source.zoomEffects,
    cursorTrack: source.cursorSamples,
    supplementalTextOverlays: burned_in_caption_overlays(source.captions, source.durationMs),
    ...(media_files_known(editState, source.mediaFiles) ? { graphicUrls: source.mediaFiles } : {}),
    // Built-in sound effects always; sounds of the library once it answered where they are.
    audioUrls: clip_audio_addresses(editState, source.audioFiles ?? new Map()),
  };
}
