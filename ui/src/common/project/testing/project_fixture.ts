import { type ProjectEntry, read_project_entry } from '../project_entry';

/** A project entry as the core would send it, read through the interface's reader. */
export function project_fixture(patch: Record<string, unknown> = {}): ProjectEntry {
  const entry = read_project_entry({
    schema: 'vantorix.desktop.project',
    version: 1,
    id: '00000000-0000-4000-8000-000000000001',
    title: 'Demo',
    createdAt: 1_700_000_000_000,
    updatedAt: 1_700_000_000_000,
    mode: 'screen',
    status: 'ready',
    durationMs: 10_000,
    width: 1920,
    height: 1080,
    files: { screen: 'screen.mp4', camera: null, cursor: null, thumbnail: null },
    editState: null,
    zoomEffects: [],
    editRevision: 0,
    published: null,
    cloud: null,
    failure: null,
    pausedRanges: [],
    dir: '/library/demo.vantorix',
    sizeBytes: 0,
    ...patch,
  });
  if (entry === null) throw new Error('The fixture is not a project entry');
  return entry;
}
