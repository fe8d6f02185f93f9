import { describe, expect, it } from 'vitest';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { NOTHING_PUBLISHED, publishProject, type PublishProjectServices } from './publish_project';
import type { PublishedFrame } from './published_frame';

const PUBLISHED = { file: 'published.mp4', mimeType: 'video/mp4', editRevision: 2, durationMs: 4000, sizeBytes: 1000, createdAt: 1 };
const PROJECT = project_fixture({ id: 'p-1', dir: '/library/p-1.vantorix', editRevision: 2, published: PUBLISHED });

function services(frame: () => Promise<PublishedFrame>) {
  const calls: string[] = [];
  const fake: PublishProjectServices = {
    readPublishedFrame: (address) => (calls.push(`read ${address}`), frame()),
    fileAddress: (path) => `asset:${path}`,
    writeProjectFile: async (id, name, blob) => {
      calls.push(`write ${id} ${name} ${blob.size}`);
      return { ...PROJECT, files: { ...PROJECT.files, thumbnail: name } };
    },
    uploadPublished: async (options) => {
      calls.push(`upload ${JSON.stringify(options)}`);
      return { ...PROJECT, cloud: { videoId: 'vid', shareUrl: 'https://web/v/t', server: 'https://web', editRevision: 2, uploadedAt: 5 } };
    },
  };
  return { fake, calls };
}

describe('uploading the published video', () => {
  it('stores a frame as the thumbnail, hands that project over at once, then uploads with the size', async () => {
    const { fake, calls } = services(async () => ({ thumbnail: new Blob(['jpeg']), width: 1280, height: 720 }));
    const changes: (string | null)[] = [];
    const shared = await publishProject(PROJECT, true, (project) => changes.push(project.files.thumbnail), fake);
    expect(calls).toEqual(['read asset:/library/p-1.vantorix/published.mp4', 'write p-1 thumbnail.jpg 4', 'upload {"id":"p-1","makePublic":true,"width":1280,"height":720}']);
    expect(changes).toEqual(['thumbnail.jpg']);
    expect(shared.cloud?.videoId).toBe('vid');
  });

  it.each<[string, () => Promise<PublishedFrame>, string]>([
    ['a video that cannot be decoded', () => Promise.reject(new Error('The published video could not be read')), '{"id":"p-1","makePublic":false}'],
    ['a frame that could not be drawn', async () => ({ thumbnail: null, width: 640, height: 360 }), '{"id":"p-1","makePublic":false,"width":640,"height":360}'],
    ['a size of zero', async () => ({ thumbnail: null, width: 0, height: 360 }), '{"id":"p-1","makePublic":false}'],
  ])('still uploads after %s, without a thumbnail', async (_case, frame, options) => {
    const { fake, calls } = services(frame);
    await publishProject(PROJECT, false, () => undefined, fake);
    expect(calls.slice(1)).toEqual([`upload ${options}`]);
  });

  it('refuses a project without a published file before touching anything', async () => {
    const { fake, calls } = services(async () => ({ thumbnail: null, width: 1, height: 1 }));
    await expect(publishProject(project_fixture(), true, () => undefined, fake)).rejects.toThrow(NOTHING_PUBLISHED);
    expect(calls).toEqual([]);
  });

  it('passes the core refusal on unchanged', async () => {
    const { fake } = services(async () => ({ thumbnail: null, width: 0, height: 0 }));
    const refusing = { ...fake, uploadPublished: () => Promise.reject('Sign in to Vantorix first') };
    await expect(publishProject(PROJECT, true, () => undefined, refusing)).rejects.toBe('Sign in to Vantorix first');
  });
});
