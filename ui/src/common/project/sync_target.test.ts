import { describe, expect, it } from 'vitest';
import { project_fixture } from './testing/project_fixture';
import { findSyncTarget, hasUnsyncedChanges, NOT_PUBLISHED_BLOCKER, STALE_PUBLISHED_BLOCKER, syncBlocker } from './sync_target';

const ORIGIN = { kind: 'cloud', name: 'From web', videoId: 'vo', server: 'https://web.example/', syncedRevision: 2, syncedAt: 100, webRevision: 5 };
const COPY = { videoId: 'vc', shareUrl: 'https://web.example/s/abc', server: 'https://web.example', editRevision: 4, uploadedAt: 200 };
const PUBLISHED = { file: 'published.mp4', mimeType: 'video/mp4', editRevision: 3, durationMs: 1000, sizeBytes: 10, createdAt: 1 };

describe('findSyncTarget', () => {
  it.each([
    ['none without origin or copy', {}, 'https://web.example', null],
    [
      'the origin: edits of the video',
      { origin: ORIGIN },
      'https://web.example',
      { kind: 'edits', videoId: 'vo', url: 'https://web.example/videos/vo', server: 'https://web.example/', syncedRevision: 2, webRevision: 5 },
    ],
    ['the origin of a file import is none', { origin: { kind: 'file', name: 'a.mp4' } }, null, null],
    ['an origin on another server is none', { origin: ORIGIN }, 'https://other.example', null],
    ['the copy: replace the video', { cloud: COPY }, 'https://web.example///', { kind: 'replace', videoId: 'vc', url: 'https://web.example/s/abc', syncedRevision: 4, webRevision: 0 }],
    ['any server matches an unknown address', { cloud: COPY }, null, { kind: 'replace' }],
    ['the later of both: the copy', { origin: ORIGIN, cloud: COPY }, 'https://web.example', { kind: 'replace', url: 'https://web.example/s/abc' }],
    ['the origin on a tie', { origin: ORIGIN, cloud: { ...COPY, uploadedAt: 100 } }, 'https://web.example', { kind: 'edits' }],
    ['the origin never synced counts from the creation', { origin: { ...ORIGIN, syncedAt: null }, cloud: { ...COPY, uploadedAt: 1_700_000_000_000 } }, null, { kind: 'edits' }],
    ['a copy shared after the creation wins over an origin never synced', { origin: { ...ORIGIN, syncedAt: null }, cloud: { ...COPY, uploadedAt: 1_700_000_000_001 } }, null, { kind: 'replace' }],
  ])('%s', (_, patch, webUrl, expected) => {
    const target = findSyncTarget(project_fixture(patch), webUrl);
    if (expected === null) expect(target).toBeNull();
    else expect(target).toMatchObject(expected);
  });

  it('counts a later edit than the web video holds as not synced', () => {
    const project = project_fixture({ origin: ORIGIN, cloud: COPY, editRevision: 5 });
    expect(hasUnsyncedChanges(project, findSyncTarget(project, null))).toBe(true);
    const synced = project_fixture({ cloud: COPY, editRevision: 4 });
    expect(hasUnsyncedChanges(synced, findSyncTarget(synced, null))).toBe(false);
    expect(hasUnsyncedChanges(project_fixture({ editRevision: 9 }), null)).toBe(false);
  });
});

describe('syncBlocker', () => {
  it.each([
    ['nothing published', { editRevision: 3 }, NOT_PUBLISHED_BLOCKER],
    ['published before the last edit', { editRevision: 4, published: PUBLISHED }, STALE_PUBLISHED_BLOCKER],
    ['published after a later revision was undone', { editRevision: 2, published: PUBLISHED }, STALE_PUBLISHED_BLOCKER],
    ['published from the current edit', { editRevision: 3, published: PUBLISHED }, null],
  ])('%s', (_, patch, expected) => {
    expect(syncBlocker(project_fixture(patch))).toBe(expected);
  });
});
