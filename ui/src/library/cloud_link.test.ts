import { describe, expect, it } from 'vitest';
import { project_fixture } from '../common/project/testing/project_fixture';
import { local_project_of_cloud_video } from './cloud_link';

const ORIGIN = { kind: 'cloud', name: 'From web', videoId: 'vo', server: 'https://web.example/', syncedRevision: 2, syncedAt: 100, webRevision: 5 };
const COPY = { videoId: 'vc', shareUrl: 'https://web.example/s/abc', server: 'https://web.example', editRevision: 4, uploadedAt: 200 };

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
