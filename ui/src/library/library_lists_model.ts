import type { ProjectEntry } from '../common/project/project_entry';
import type { ScreenshotSummary } from '../common/screenshot_entry';
import type { SopDraftSummary } from './library_item';
import type { ImportProgress } from './library_texts';

export const PROJECTS_FAILED = 'Could not read your recordings';

/** What the library screen has loaded, and the imports it follows. */
export interface LibraryListsState {
  /** Null until the first listing of projects has answered. */
  readonly projects: readonly ProjectEntry[] | null;
  readonly projectsError: string | null;
  readonly screenshots: readonly ScreenshotSummary[];
  readonly sops: readonly SopDraftSummary[];
  /** The latest progress of each import, by project id. */
  readonly imports: Readonly<Record<string, ImportProgress>>;
  /** Raised for every reload asked for; a listing answers only while it is the latest one. */
  readonly generation: number;
}

export const INITIAL_LIBRARY_LISTS: LibraryListsState = {
  projects: null,
  projectsError: null,
  screenshots: [],
  sops: [],
  imports: {},
  generation: 0,
};

export type LibraryListsAction =
  | { readonly type: 'reload' }
  | {
      readonly type: 'loaded';
      readonly generation: number;
      /** Null when the listing failed. */
      readonly projects: readonly ProjectEntry[] | null;
      readonly screenshots: readonly ScreenshotSummary[];
      readonly sops: readonly SopDraftSummary[];
    }
  | { readonly type: 'progress'; readonly progress: ImportProgress };

/** Stages after which an import no longer shows progress and the lists are read again. */
const FINISHED_STAGES: ReadonlySet<string> = new Set(['done', 'error']);

export function import_finished(progress: ImportProgress): boolean {
  return FINISHED_STAGES.has(progress.stage);
}

export function library_lists_reducer(state: LibraryListsState, action: LibraryListsAction): LibraryListsState {
  switch (action.type) {
    case 'reload':
      return { ...state, generation: state.generation + 1 };
    case 'loaded':
      // An older listing that answers after a newer one was asked for is dropped.
      if (action.generation !== state.generation) return state;
      return {
        ...state,
        projects: action.projects ?? [],
        projectsError: action.projects === null ? PROJECTS_FAILED : null,
        screenshots: action.screenshots,
        sops: action.sops,
      };
    case 'progress': {
      const { projectId } = action.progress;
      if (!import_finished(action.progress)) return { ...state, imports: { ...state.imports, [projectId]: action.progress } };
      const { [projectId]: _finished, ...rest } = state.imports;
      return { ...state, imports: rest, generation: state.generation + 1 };
    }
  }
}
