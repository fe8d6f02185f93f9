import type { ProjectEntry } from './project_entry';

export const MAIN_VERSION_ID = 'main';
export const MAX_EDITS = 50;

/** One edit of a recording as menus list it: Main or one of its versions and clips. */
export interface EditEntry {
  readonly versionId: string;
  readonly name: string;
  /** "version" or "clip"; Main is a version. */
  readonly kind: string;
  readonly isDefault: boolean;
  readonly order: number;
  readonly editRevision: number;
  /** The stretch a version plays when its trim is not the whole recording. */
  readonly range?: { readonly startMs: number; readonly endMs: number };
  readonly shared?: boolean;
}

type Trim = { readonly startMs?: unknown; readonly endMs?: unknown };

function trimOf(editState: unknown): Trim | null {
  if (typeof editState !== 'object' || editState === null) return null;
  const { trim } = editState as { trim?: unknown };
  return typeof trim === 'object' && trim !== null ? (trim as Trim) : null;
}

function num(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

/** The trimmed stretch of an edit state, unless its trim keeps the whole recording. */
export function edit_range(editState: unknown, durationMs: number): { readonly startMs: number; readonly endMs: number } | undefined {
  const trim = trimOf(editState);
  if (trim === null) return undefined;
  const start = num(trim.startMs) ?? 0;
  const end = num(trim.endMs) ?? 0;
  if (start <= 0 && (end <= 0 || end >= durationMs)) return undefined;
  return { startMs: start, endMs: end <= 0 ? durationMs : end };
}

/** Main first, then the versions by ascending order (stable for equal orders). */
export function edit_entries(project: ProjectEntry, durationMs: number = project.durationMs): readonly EditEntry[] {
  const defaultId = project.defaultVersionId ?? MAIN_VERSION_ID;
  const main: EditEntry = {
    versionId: MAIN_VERSION_ID,
    name: project.mainVersionName ?? 'Main',
    kind: 'version',
    isDefault: defaultId === MAIN_VERSION_ID,
    order: 0,
    editRevision: project.editRevision,
  };
  const versions = project.versions
    .map((version): EditEntry => {
      const range = edit_range(version.editState, durationMs);
      return {
        versionId: version.id,
        name: version.name,
        kind: version.kind,
        isDefault: version.id === defaultId,
        order: version.order,
        editRevision: version.editRevision,
        ...(range === undefined ? {} : { range }),
        shared: false,
      };
    })
    .sort((a, b) => a.order - b.order);
  return [main, ...versions];
}
