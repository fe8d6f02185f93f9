import { type EditEntry, MAX_EDITS } from '../../common/project/version_entries';
import { range_label } from '../../edit_model/versions/version_rules';

export const ACTION_FAILED = 'That did not work. Try again.';
export const VERSIONS_TITLE = 'Versions of this recording';
export const LIMIT_NOTE = `A recording can have up to ${MAX_EDITS} versions.`;
export const MANAGE_TITLE = 'Manage versions';
export const MANAGE_BODY = 'Each version is its own edit of this recording. The default one plays on the video\u2019s link.';
export const SET_DEFAULT_LONG = 'Set as default (plays on the video\u2019s link)';
export const DELETE_BODY = 'Only this version goes: its edits, rendered file, thumbnail and history. The recording and its other versions stay.';
export const RENAME_BODY = 'Shown in this menu and in exported file names.';
export const MAX_VERSION_NAME = 80;

/** The line under an entry of the drop-down: the open one, its stretch, the default, or its kind. */
export function menu_entry_detail(entry: EditEntry, activeVersionId: string): string {
  if (entry.versionId === activeVersionId) return 'Current version';
  if (entry.range !== undefined) return range_label(entry.range);
  if (entry.isDefault) return 'Plays on the video\u2019s link';
  return 'Version';
}

/** The line under an entry of the manage dialog: the open one, its stretch, or its kind. */
export function manage_entry_detail(entry: EditEntry, activeVersionId: string): string {
  if (entry.versionId === activeVersionId) return 'Current version';
  if (entry.range !== undefined) return range_label(entry.range);
  return entry.kind === 'clip' ? 'Clip' : 'Version';
}

/** Whether new versions can still be made: Main and its versions stay within the limit. */
export function can_add_versions(entries: readonly EditEntry[]): boolean {
  return entries.length < MAX_EDITS;
}

/** The edit to show once the open one is deleted: the default among the others, else Main. */
export function edit_after_delete(entries: readonly EditEntry[], deletedId: string): string {
  return entries.find((entry) => entry.isDefault && entry.versionId !== deletedId)?.versionId ?? 'main';
}
