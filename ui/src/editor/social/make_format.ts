import { type ProjectEntry, read_project_entry } from '../../common/project/project_entry';
import type { NewVersion } from '../../desktop/edit_save_methods';
import { type FormatPresetId, format_transform, FORMAT_PRESETS } from '../../edit_model/look/format_presets';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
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

export interface FormatServices {
  readonly getProject: () => Promise<unknown>;
  readonly createVersions: (versions: readonly NewVersion[]) => Promise<unknown>;
  /** Main's document as the editor holds it (its unsaved changes flushed first). */
  readonly mainDocument: () => VersionEdit;
  /** The recording's caption look, which the format's animated captions start from. */
  readonly videoCaptionStyle: unknown;
}

export const format_made_text = (label: string) => `${label} version made`;
export const FORMAT_KEEPS_MAIN = 'The original stays as Main.';
export const format_failed_text = (label: string) => `Could not make the ${label}`;
export const NO_CAPTIONS_YET = 'No captions yet';
export const NO_CAPTIONS_NOTE = 'This recording has no transcript, so the new version has no captions. Transcribe it, then pick a caption style in Enhance.';

/**
 * A new version made from Main in a social format, whichever edit is open: Main stays as it is.
 * Answers the new version's id; fails with the core's sentence or the version limit's.
 */
export async function make_format_version(services: FormatServices, request: FormatRequest, durationMs: number): Promise<string> {
  const project: ProjectEntry | null = read_project_entry(await services.getProject());
  if (project === null) throw new Error(format_failed_text(FORMAT_PRESETS[request.preset].label));
  check_version_limit(project.versions.length);
  const main = read_version_edit(project, 'main', services.mainDocument(), durationMs);
  const format = format_transform(structuredClone(main.editState), request.preset, request.captions, request.hookTitle, services.videoCaptionStyle, (prefix) => new_item_id(prefix));
  const mainName = project.mainVersionName ?? '';
  const names = [mainName === '' ? 'Main' : mainName, ...project.versions.map((version) => version.name)];
  const id = new_version_id();
  await services.createVersions([
    {
      id,
      name: unused_version_name(format.name, names),
      kind: 'version',
      source: { kind: 'duplicate', fromVersionId: 'main' },
      editState: normalize_edit_state(format.editState, durationMs, has_camera_layer(project)),
      zoomEffects: main.zoomEffects.map((effect) => structuredClone(effect)),
      captionStyle: format.captionStyle,
    },
  ]);
  return id;
}
