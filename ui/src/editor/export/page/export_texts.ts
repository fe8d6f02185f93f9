// The export page's sentences, as users read them.
export const KEEP_OPEN = 'Keep this window open until the export finishes. Closing it stops the export.';
export const CLOSE_QUESTION = 'Close the window and stop the export?';
export const CLOSE_DETAIL = 'Files that are still rendering or waiting will not be made. Finished files are kept.';
export const PICK_SHAPE = 'Pick at least one aspect ratio.';
export const PICK_FORMAT = 'Pick at least one file format.';
export const TOO_SHORT = 'The edit is too short to export.';
export const CHOOSE_FOLDER_FIRST = 'Choose a folder first.';
export const FOLDER_NOT_CHOSEN = 'The folder could not be chosen.';
export const NOT_SAVED = 'The project could not be saved, so the export did not start.';

export function files_not_finished(count: number): string {
  return `${count} file${count > 1 ? 's' : ''} did not finish. Retry ${count > 1 ? 'them' : 'it'} in the export window.`;
}

export function files_ready(count: number): string {
  return count === 1 ? 'Your file is ready' : `${count} files are ready`;
}

export function start_label(count: number): string {
  return `Export ${count} file${count === 1 ? '' : 's'}`;
}

/** The progress window's title while busy and after. */
export function progress_title(state: { readonly busy: boolean; readonly total: number; readonly position: number; readonly done: number; readonly failed: number }): string {
  if (state.busy) return state.total === 1 ? 'Exporting your video' : `Exporting ${state.position} of ${state.total}`;
  if (state.failed > 0) return `${state.done} of ${state.total} file${state.total === 1 ? '' : 's'} exported`;
  if (state.done === state.total) return state.total === 1 ? 'Your file is ready' : `All ${state.total} files are ready`;
  return `${state.done} of ${state.total} files ready`;
}

/** The summary card's list of files: the first six labels and how many more. */
export function summary_text(labels: readonly string[]): string {
  if (labels.length === 0) return 'No files chosen';
  const shown = labels.slice(0, 6).join(', ');
  return `${labels.length} ${labels.length === 1 ? 'file' : 'files'}: ${shown}${labels.length > 6 ? ` and ${labels.length - 6} more` : ''}`;
}

export const VERSION_NOT_LOADED = 'A version could not be loaded, so the export did not start.';
export const GIF_PAGE_NOTE = "GIFs cover the whole edit and render in real time. For a part of the video, use the editor's GIF button.";

/** Where the web view cannot encode directly: what every file becomes. */
export function recorded_in_real_time(format: string): string {
  return `This browser cannot encode video directly, so the export is recorded in real time as ${format}, whatever format you pick. Use Chrome, Edge or Safari for MP4 and MOV files.`;
}
