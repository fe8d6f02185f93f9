import { describe, expect, it } from 'vitest';
import { project_fixture } from '../common/project/testing/project_fixture';
import { cloud_link, has_unsynced_changes, local_project_of_cloud_video } from './cloud_link';

const ORIGIN = { kind: 'cloud', name: 'From web', videoId: 'vo', server: 'https://web.example/', syncedRevision: 2, syncedAt: 100, webRevision: 5 };
const COPY = { videoId: 'vc', shareUrl: 'https://web.example/s/abc', server: 'https://web.example', editRevision: 4, uploadedAt: 200 };

describe('cloud_link', () => {
  it.each([
    ['none without origin or copy', {}, 'https://web.example', null],
    ['the origin: edits of the video', { origin: ORIGIN }, 'https://web.example', { kind: 'edits', videoId: 'vo', url: 'https://web.example/videos/vo', syncedRevision: 2, webRevision: 5, at: 100 }],
    ['the origin of a file import is none', { origin: { kind: 'file', name: 'a.mp4' } }, null, null],
    ['an origin on another server is none', { origin: ORIGIN }, 'https://other.example', null],
    ['the copy: replace the video', { cloud: COPY }, 'https://web.example///', { kind: 'replace', videoId: 'vc', url: 'https://web.example/s/abc', syncedRevision: 4, webRevision: 0, at: 200 }],
    ['any server matches an unknown address', { cloud: COPY }, null, { kind: 'replace' }],
    ['the later of both: the copy', { origin: ORIGIN, cloud: COPY }, 'https://web.example', { kind: 'replace', url: 'https://web.example/s/abc' }],
    ['the origin on a tie', { origin: ORIGIN, cloud: { ...COPY, uploadedAt: 100 } }, 'https://web.example', { kind: 'edits' }],
    ['the origin without a sync takes the creation time', { origin: { ...ORIGIN, syncedAt: null }, cloud: { ...COPY, uploadedAt: 5 } }, null, { kind: 'edits', at: 1_700_000_000_000 }],
  ])('%s', (_, patch, webUrl, expected) => {
    const link = cloud_link(project_fixture(patch), webUrl);
    if (expected === null) expect(link).toBeNull();
    else expect(link).toMatchObject(expected);
  });

  it('counts a later edit than the copy holds as not synced', () => {
    const project = project_fixture({ origin: ORIGIN, cloud: COPY, editRevision: 5 });
    expect(has_unsynced_changes(project, cloud_link(project, null))).toBe(true);
    const synced = project_fixture({ cloud: COPY, editRevision: 4 });
    expect(has_unsynced_changes(synced, cloud_link(synced, null))).toBe(false);
    expect(has_unsynced_changes(project_fixture({ editRevision: 9 }), null)).toBe(false);
  });
});

describe('local_project_of_cloud_video', () => {
  it('takes the most recently updated project that is not failed', () => {
    const projects = [
      project_fixture({ id: 'a', origin: ORIGIN, updatedAt: 10 }),
      project_fixture({ id: 'b', cloud: { ...COPY, videoId: 'vo' }, updatedAt: 30 }),
      project_fixture({ id: 'c', origin: ORIGIN, updatedAt: 50, status: 'failed' }),
      project_fixture({ id: 'd', origin: { ...ORIGIN, server: 'https://other.example' }, updatedAt: 90 }),
    ];
    expect(local_project_of_cloud_video(projects, 'vo', 'https://web.example')?.id).toBe('b');
    expect(local_project_of_cloud_video(projects, 'vo', null)?.id).toBe('d');
    expect(local_project_of_cloud_video(projects, 'none', null)).toBeNull();
  });
});
