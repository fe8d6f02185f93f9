import { describe, expect, it } from 'vitest';
import { project_fixture } from '../common/project/testing/project_fixture';
import { sort_comparison, title_comparison } from '../common/library_view/library_order';
import { in_view, matches_search, shown_items, view_heading } from './library_filter';
import { image_item, type LibraryItem, sop_item, video_item } from './library_item';
import type { CloudLibrary } from '../common/library_view/library_view_store';

const video = (title: string, createdAt: number, sizeBytes = 0, patch: Record<string, unknown> = {}) =>
  video_item(project_fixture({ id: `id-${title}-${createdAt}`, title, createdAt, sizeBytes, ...patch }));
const shot = (title: string, createdAt = 1) =>
  image_item({ path: `/shots/${title}.png`, fileName: `${title}.png`, title, createdAt, sizeBytes: 10, width: 0, height: 0, shareUrl: null, edited: false });
const sop = (title: string, apps: string[]) => sop_item({ id: `sop-${title}`, title, createdAt: 1, apps, stepCount: 2, cover: null, dir: '/sops/x' }, title);

const titles = (items: readonly LibraryItem[]) => items.map((item) => item.title);

describe('sort_comparison', () => {
  it.each([
    ['newest breaks ties by title', 'newest', [video('b', 5), video('a', 5), video('c', 9)], ['c', 'a', 'b']],
    ['oldest breaks ties by title', 'oldest', [video('b', 5), video('a', 5), video('c', 1)], ['c', 'a', 'b']],
    ['largest breaks ties by newest', 'largest', [video('a', 1, 10), video('b', 2, 10), video('c', 3, 99)], ['c', 'b', 'a']],
    ['smallest breaks ties by newest', 'smallest', [video('a', 1, 10), video('b', 2, 10), video('c', 3, 1)], ['c', 'b', 'a']],
    ['name orders numbers as numbers', 'name', [video('Take 10', 1), video('Take 2', 1), video('take 1', 1)], ['take 1', 'Take 2', 'Take 10']],
    ['name breaks ties by newest', 'name', [video('Demo', 1), video('démo', 2)], ['démo', 'Demo']],
  ] as const)('%s', (_, sort, items, expected) => {
    expect(titles([...items].sort(sort_comparison(sort)))).toEqual(expected);
  });

  it('counts titles that differ in case or accents as equal', () => {
    const compare = title_comparison();
    expect(compare('Résumé', 'resume')).toBe(0);
    expect(compare('Clip 2', 'clip 10')).toBeLessThan(0);
  });
});

const CLOUD: CloudLibrary = {
  folders: [{ id: 'f1', name: 'Launch' }],
  rows: {
    fav: { favorite: true, archived: false, folderId: 'f1' },
    old: { favorite: true, archived: true, folderId: 'f1' },
    plain: { favorite: false, archived: false, folderId: null },
  },
};

const cloudVideo = (title: string, videoId: string, by: 'origin' | 'cloud' = 'cloud') =>
  video(
    title,
    1,
    0,
    by === 'cloud'
      ? { cloud: { videoId, shareUrl: 'https://web/s/1', server: 'https://web', editRevision: 0, uploadedAt: 1 } }
      : { origin: { kind: 'cloud', name: title, videoId, server: 'https://web' } },
  );

describe('in_view', () => {
  const items = [cloudVideo('fav', 'fav'), cloudVideo('old', 'old', 'origin'), cloudVideo('plain', 'plain'), video('local', 1), shot('shot'), sop('sop', [])];
  it.each([
    ['all', ['fav', 'plain', 'local', 'shot', 'sop']],
    ['favorites', ['fav']],
    ['archive', ['old']],
    ['folder:f1', ['fav']],
    ['folder:nope', []],
    ['something else', []],
  ])('%s', (view, expected) => {
    expect(titles(items.filter((item) => in_view(item, view, CLOUD)))).toEqual(expected);
  });

  it('keeps everything in "all" without a cloud part', () => {
    expect(items.every((item) => in_view(item, 'all', null))).toBe(true);
    expect(items.some((item) => in_view(item, 'favorites', null))).toBe(false);
  });
});

describe('matches_search', () => {
  it.each([
    ['', video('Anything', 1), true],
    ['  DEMO ', video('My demo day', 1), true],
    ['demo', video('Other', 1), false],
    ['figma', sop('Onboarding', ['Safari', 'Figma']), true],
    ['figma', video('Onboarding', 1), false],
  ] as const)('%j in %o', (search, item, expected) => {
    expect(matches_search(item, search)).toBe(expected);
  });
});

describe('shown_items', () => {
  const items = [video('b video', 2, 0), cloudVideo('a cloud', 'plain'), shot('shot a'), shot('shot b'), sop('guide', ['Mail'])];
  const query = { tab: 'all', view: 'all', cloud: CLOUD, search: '', location: 'all', sort: 'name' } as const;

  it('filters by tab, location and search and counts the tabs', () => {
    expect(titles(shown_items(items, query).items)).toEqual(['a cloud', 'b video', 'guide', 'shot a', 'shot b']);
    expect(titles(shown_items(items, { ...query, tab: 'videos' }).items)).toEqual(['a cloud', 'b video']);
    expect(titles(shown_items(items, { ...query, location: 'uploaded' }).items)).toEqual(['a cloud']);
    expect(titles(shown_items(items, { ...query, location: 'local', tab: 'videos' }).items)).toEqual(['b video']);
    const searched = shown_items(items, { ...query, search: 'a', location: 'local' });
    expect(searched.tabCounts).toEqual({ videos: 0, screenshots: 1, sops: 1 });
    expect(searched.allViewCount).toBe(5);
  });

  it('shows the kind of a screenshots or SOPs tab, whatever the location', () => {
    expect(titles(shown_items(items, { ...query, tab: 'screenshots', location: 'uploaded' }).items)).toEqual(['shot a', 'shot b']);
    expect(titles(shown_items(items, { ...query, tab: 'sops' }).items)).toEqual(['guide']);
    expect(shown_items(items, { ...query, tab: 'media' }).items).toEqual([]);
  });

  it('leaves screenshots and SOP drafts out of a cloud view', () => {
    expect(titles(shown_items(items, { ...query, view: 'favorites' }).items)).toEqual([]);
    expect(shown_items(items, { ...query, view: 'favorites' }).allViewCount).toBe(5);
  });
});

describe('view_heading', () => {
  it.each([
    ['all', 'Library'],
    ['favorites', 'Favorites'],
    ['archive', 'Archive'],
    ['folder:f1', 'Launch'],
    ['folder:gone', 'Folder'],
  ])('%s', (view, heading) => {
    expect(view_heading(view, CLOUD)).toBe(heading);
  });
});
