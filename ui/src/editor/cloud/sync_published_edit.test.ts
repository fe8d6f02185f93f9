import { describe, expect, it } from 'vitest';
import { project_fixture } from '../../common/project/testing/project_fixture';
import type { PublishedFrame } from './published_frame';
import { syncPublishedEdit, type SyncPublishedEditServices, UNREADABLE_SYNC_REPLY } from './sync_published_edit';

const PUBLISHED = { file: 'published.mp4', mimeType: 'video/mp4', editRevision: 2, durationMs: 4000, sizeBytes: 1000, createdAt: 1 };
const PROJECT = project_fixture({ id: 'p-1', dir: '/library/p-1.vantorix', editRevision: 2, published: PUBLISHED });
const SYNCED = { status: 'synced', project: { ...PROJECT, editRevision: 2 }, webRevision: 7, videoUrl: 'https://web/videos/v1' };

function services(frame: () => Promise<PublishedFrame>, reply: unknown = SYNCED) {
  const calls: string[] = [];
  const fake: SyncPublishedEditServices = {
    readPublishedFrame: (address) => (calls.push(`read ${address}`), frame()),
    fileAddress: (path) => `asset:${path}`,
    writeProjectFile: async (id, name, blob) => {
      calls.push(`write ${id} ${name} ${blob.size}`);
      return { ...PROJECT, files: { ...PROJECT.files, thumbnail: name } };
    },
    syncProject: async (options) => {
      calls.push(`sync ${JSON.stringify(options)}`);
      return reply;
    },
  };
  return { fake, calls };
}

const FRAME = async (): Promise<PublishedFrame> => ({ thumbnail: new Blob(['jpeg']), width: 1280, height: 720 });

describe('sending the published edit to the web video', () => {
  it('replaces a shared video with a fresh thumbnail, handed over at once, and the size', async () => {
    const { fake, calls } = services(FRAME);
    const changes: (string | null)[] = [];
    const outcome = await syncPublishedEdit(PROJECT, 'replace', false, (project) => changes.push(project.files.thumbnail), fake);
    expect(calls).toEqual(['read asset:/library/p-1.vantorix/published.mp4', 'write p-1 thumbnail.jpg 4', 'sync {"id":"p-1","overwrite":false,"width":1280,"height":720}']);
    expect(changes).toEqual(['thumbnail.jpg']);
    expect(outcome).toMatchObject({ status: 'synced', videoUrl: 'https://web/videos/v1', project: { id: 'p-1' } });
  });

  it.each<[string, 'edits' | 'replace', boolean, () => Promise<PublishedFrame>, string[]]>([
    ['an imported video keeps its thumbnail and takes no size', 'edits', false, FRAME, ['sync {"id":"p-1","overwrite":false}']],
    ['an overwrite says so', 'edits', true, FRAME, ['sync {"id":"p-1","overwrite":true}']],
    [
      'a video that cannot be decoded still goes',
      'replace',
      true,
      () => Promise.reject(new Error('The published video could not be read')),
      ['read asset:/library/p-1.vantorix/published.mp4', 'sync {"id":"p-1","overwrite":true}'],
    ],
    [
      'a frame that could not be drawn keeps the size',
      'replace',
      false,
      async () => ({ thumbnail: null, width: 640, height: 360 }),
      ['read asset:/library/p-1.vantorix/published.mp4', 'sync {"id":"p-1","overwrite":false,"width":640,"height":360}'],
    ],
    [
      'one side of zero sends no size',
      'replace',
      false,
      async () => ({ thumbnail: null, width: 640, height: 0 }),
      ['read asset:/library/p-1.vantorix/published.mp4', 'sync {"id":"p-1","overwrite":false}'],
    ],
  ])('%s', async (_case, kind, overwrite, frame, expected) => {
    const { fake, calls } = services(frame);
    await syncPublishedEdit(PROJECT, kind, overwrite, () => undefined, fake);
    expect(calls).toEqual(expected);
  });

  it('leaves a project without a published file to the core, which names what to do', async () => {
    const { fake, calls } = services(FRAME);
    await syncPublishedEdit(project_fixture({ id: 'p-1' }), 'replace', false, () => undefined, fake);
    expect(calls).toEqual(['sync {"id":"p-1","overwrite":false}']);
  });

  it('answers a conflict with the project unchanged and the web address', async () => {
    const { fake } = services(FRAME, { ...SYNCED, status: 'conflict', webRevision: 9 });
    expect(await syncPublishedEdit(PROJECT, 'edits', false, () => undefined, fake)).toMatchObject({ status: 'conflict', videoUrl: 'https://web/videos/v1' });
  });

  it.each<[string, unknown]>([
    ['an unknown status', { ...SYNCED, status: 'queued' }],
    ['no address', { ...SYNCED, videoUrl: null }],
    ['no project', { ...SYNCED, project: null }],
    ['no object', 'synced'],
  ])('refuses a reply with %s', async (_case, reply) => {
    const { fake } = services(FRAME, reply);
    await expect(syncPublishedEdit(PROJECT, 'edits', false, () => undefined, fake)).rejects.toThrow(UNREADABLE_SYNC_REPLY);
  });

  it('passes the core refusal on unchanged', async () => {
    const { fake } = services(FRAME);
    const refusing = { ...fake, syncProject: () => Promise.reject('Publish the video before updating it on Vantorix') };
    await expect(syncPublishedEdit(PROJECT, 'edits', false, () => undefined, refusing)).rejects.toBe('Publish the video before updating it on Vantorix');
  });
});
