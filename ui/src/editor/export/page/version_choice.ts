import type { ProjectEntry } from '../../../common/project/project_entry';
import { edit_entries } from '../../../common/project/version_entries';

/** One edit of the recording the export page can add to a run. */
export interface ExportEdit {
  readonly id: string;
  readonly name: string;
  /** The edit the page was opened from: always part of the run. */
  readonly open: boolean;
}

/** Main and the versions, in the versions menu's order, with the open one marked. */
export function export_edits(project: ProjectEntry, openId: string): readonly ExportEdit[] {
  return edit_entries(project).map((entry) => ({ id: entry.versionId, name: entry.name, open: entry.versionId === openId }));
}

/** The other edits chosen after one is switched on or off. */
export function toggle_edit(chosen: readonly string[], id: string, on: boolean): string[] {
  return on ? [...new Set([...chosen, id])] : chosen.filter((entry) => entry !== id);
}
