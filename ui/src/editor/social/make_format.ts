import { type ProjectEntry, read_project_entry } from '../../common/project/project_entry';
import type { NewVersion } from '../../desktop/edit_save_methods';
import { caption_track_from_transcript, type CaptionTrack, type CaptionTrackHost } from '../../edit_model/captions/caption_track';
import type { CaptionStyle } from '../../edit_model/look/caption_style';
import { type FormatPresetId, format_transform, FORMAT_PRESETS } from '../../edit_model/look/format_presets';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { has_camera_layer, read_version_edit, type VersionEdit } from '../../edit_model/versions/read_version_edit';
import { check_version_limit, new_version_id, unused_version_name } from '../../edit_model/versions/version_rules';
import { new_item_id } from '../actions/new_items';

export interface FormatRequest {
  readonly preset: FormatPresetId;
  /** One of the animated caption looks; null takes the format's own. */
  readonly captions: string | null;
  /** The hook title over the first three seconds; null or blank for none. */
  readonly hookTitle: string | null;
}

export interface MainVersionServices {
  readonly getProject: () => Promise<unknown>;
  readonly createVersions: (versions: readonly NewVersion[]) => Promise<unknown>;
  /** Main's document as the editor holds it (its unsaved changes flushed first). */
  readonly mainDocument: () => VersionEdit;
  /** Where the recording's caption track is read, and made from its transcript when it has none. */
  readonly captionTracks: CaptionTrackHost;
}

/** A version made from Main, and whether it has captions to show. */
export interface MadeVersion {
  readonly id: string;
  readonly hasCaptions: boolean;
}

export const format_made_text = (label: string) => `${label} version made`;
export const FORMAT_KEEPS_MAIN = 'The original stays as Main.';
export const format_failed_text = (label: string) => `Could not make the ${label}`;
export const NO_CAPTIONS_YET = 'No captions yet';
export const NO_CAPTIONS_NOTE = 'This recording has no transcript, so the new version has no captions. Transcribe it, then pick a caption style in Enhance.';

/** A version's edit in a new look, its caption style (none keeps the recording's) and its wanted name. */
export interface LookedEdit {
  readonly editState: WorkingEditState;
  readonly captionStyle: CaptionStyle | null;
  readonly name: string;
}

/**
 * A new version made from Main, whichever edit is open: Main stays as it is. With `captions`, the
 * recording's caption track is made from its transcript first when it has none, and `look` starts
 * from its style. Fails with the core's sentence, the version limit's or `failure`.
 */
export async function version_from_main(
  services: MainVersionServices,
  durationMs: number,
  captions: boolean,
  failure: string,
  look: (main: WorkingEditState, track: CaptionTrack | null) => LookedEdit,
): Promise<MadeVersion> {
  const project: ProjectEntry | null = read_project_entry(await services.getProject());
  if (project === null) throw new Error(failure);
  check_version_limit(project.versions.length);
  const main = read_version_edit(project, 'main', services.mainDocument(), durationMs);
  const track = captions ? ((await caption_track_from_transcript(services.captionTracks, project, durationMs, null))?.track ?? null) : null;
  const looked = look(structuredClone(main.editState), track);
  const mainName = project.mainVersionName ?? '';
  const names = [mainName === '' ? 'Main' : mainName, ...project.versions.map((version) => version.name)];
  const id = new_version_id();
  await services.createVersions([
    {
      id,
      name: unused_version_name(looked.name, names),
      kind: 'version',
      source: { kind: 'duplicate', fromVersionId: 'main' },
      editState: normalize_edit_state(looked.editState, durationMs, has_camera_layer(project)),
      zoomEffects: main.zoomEffects.map((effect) => structuredClone(effect)),
      ...(looked.captionStyle !== null ? { captionStyle: looked.captionStyle } : {}),
    },
  ]);
  return { id, hasCaptions: track !== null };
}

/** A new version from Main in a social format, with animated captions from the transcript. */
export function make_format_version(services: MainVersionServices, request: FormatRequest, durationMs: number): Promise<MadeVersion> {
  const preset = FORMAT_PRESETS[request.preset];
  return version_from_main(services, durationMs, true, format_failed_text(preset.label), (main, track) => {
    const format = format_transform(main, request.preset, request.captions, request.hookTitle, track?.style ?? null, (prefix) => new_item_id(prefix));
    return { editState: format.editState, captionStyle: format.captionStyle, name: format.name };
  });
}
