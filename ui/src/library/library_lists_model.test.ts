import { describe, expect, it } from 'vitest';
import { project_fixture } from '../common/project/testing/project_fixture';
import { INITIAL_LIBRARY_LISTS, library_lists_reducer, PROJECTS_FAILED } from './library_lists_model';

const progress = (projectId: string, stage: string) => ({ projectId, stage, file: 'screen', receivedBytes: 0, totalBytes: 0 });

describe('library_lists_reducer', () => {
  it('takes the answer of the latest listing only', () => {
    const asked = library_lists_reducer(library_lists_reducer(INITIAL_LIBRARY_LISTS, { type: 'reload' }), { type: 'reload' });
    const old = library_lists_reducer(asked, { type: 'loaded', generation: 1, projects: [project_fixture()], screenshots: [], sops: [] });
    expect(old).toBe(asked);
    const latest = library_lists_reducer(asked, { type: 'loaded', generation: 2, projects: [], screenshots: [], sops: [] });
    expect(latest.projects).toEqual([]);
  });

  it('shows no projects and the sentence when the listing fails', () => {
    const failed = library_lists_reducer(INITIAL_LIBRARY_LISTS, { type: 'loaded', generation: 0, projects: null, screenshots: [], sops: [] });
    expect(failed.projects).toEqual([]);
    expect(failed.projectsError).toBe(PROJECTS_FAILED);
  });

  it('keeps the latest progress per import and reloads when one ends', () => {
    let state = library_lists_reducer(INITIAL_LIBRARY_LISTS, { type: 'progress', progress: progress('a', 'copying') });
    state = library_lists_reducer(state, { type: 'progress', progress: { ...progress('a', 'downloading'), receivedBytes: 5 } });
    state = library_lists_reducer(state, { type: 'progress', progress: progress('b', 'copying') });
    expect(state.imports.a?.receivedBytes).toBe(5);
    expect(state.generation).toBe(0);
    for (const stage of ['done', 'error']) {
      const ended = library_lists_reducer(state, { type: 'progress', progress: progress('a', stage) });
      expect(Object.keys(ended.imports)).toEqual(['b']);
      expect(ended.generation).toBe(1);
    }
  });
});
