import { describe, expect, it } from 'vitest';
import { cloud_library_from_workspace, INITIAL_LIBRARY_VIEW, LibraryViewStore, merge_library_view } from './library_view_store';

const CLOUD = { folders: [{ id: 'f1', name: 'Launch' }], rows: {} };

describe('merge_library_view', () => {
  it.each([
    ['a patch that changes nothing keeps the state', INITIAL_LIBRARY_VIEW, { view: 'all', search: '' }, 'same'],
    ['an empty patch keeps the state', INITIAL_LIBRARY_VIEW, {}, 'same'],
    ['a new search', INITIAL_LIBRARY_VIEW, { search: 'demo' }, { ...INITIAL_LIBRARY_VIEW, search: 'demo' }],
    ['dropping the cloud part returns to all', { ...INITIAL_LIBRARY_VIEW, view: 'folder:f1', cloud: CLOUD }, { cloud: null }, { ...INITIAL_LIBRARY_VIEW }],
    ['a patch without the cloud key keeps the view', { ...INITIAL_LIBRARY_VIEW, view: 'archive', cloud: CLOUD }, { count: 3 }, { ...INITIAL_LIBRARY_VIEW, view: 'archive', count: 3, cloud: CLOUD }],
    ['a cloud part with a view in one patch', INITIAL_LIBRARY_VIEW, { cloud: CLOUD, view: 'favorites' }, { ...INITIAL_LIBRARY_VIEW, view: 'favorites', cloud: CLOUD }],
    ['no cloud and a view in one patch', { ...INITIAL_LIBRARY_VIEW, cloud: CLOUD }, { cloud: null, view: 'archive' }, INITIAL_LIBRARY_VIEW],
  ] as const)('%s', (_, state, patch, expected) => {
    const next = merge_library_view(state, patch);
    if (expected === 'same') expect(next).toBe(state);
    else expect(next).toEqual(expected);
  });
});

describe('LibraryViewStore', () => {
  it('announces changes only', () => {
    const store = new LibraryViewStore();
    let told = 0;
    store.subscribe(() => told++);
    store.set_library_view({ search: '' });
    store.set_library_view({ search: 'a' });
    store.set_library_view({ search: 'a' });
    expect(told).toBe(1);
    expect(store.current().search).toBe('a');
  });
});

describe('cloud_library_from_workspace', () => {
  it('reads folders and rows and skips malformed entries', () => {
    const workspace = {
      folders: [{ _id: 'f1', name: 'Launch' }, { _id: 7, name: 'Bad' }, null, { _id: 'f2' }],
      organization: [
        { videoId: 'v1', favorite: true, archivedAt: null, folderId: 'f1' },
        { videoId: 'v2', archivedAt: 1_700_000_000_000 },
        { favorite: true },
        'junk',
      ],
    };
    expect(cloud_library_from_workspace(workspace)).toEqual({
      folders: [{ id: 'f1', name: 'Launch' }],
      rows: {
        v1: { favorite: true, archived: false, folderId: 'f1' },
        v2: { favorite: false, archived: true, folderId: null },
      },
    });
  });

  it.each([null, undefined, 'workspace', 3])('gives null for %j', (workspace) => {
    expect(cloud_library_from_workspace(workspace)).toBeNull();
  });

  it('gives an empty part for a workspace without lists', () => {
    expect(cloud_library_from_workspace({})).toEqual({ folders: [], rows: {} });
  });
});
