import { describe, expect, it } from 'vitest';
import { CLOUD_LIST_FAILED, type CloudVideoRow, type CloudVideosState, cloud_video_details, cloud_videos_reducer, INITIAL_CLOUD_VIDEOS, read_cloud_videos } from './cloud_videos_model';
import { medium_date } from './library_item';

const ROW: CloudVideoRow = { id: 'v1', title: 'Demo', thumbnailUrl: null, audience: null, durationMs: 0, createdAt: 0, transcriptStatus: null };
const CREATED = Date.UTC(2026, 2, 14, 12);

describe('read_cloud_videos', () => {
  it.each<[string, unknown, readonly CloudVideoRow[]]>([
    ['a reply that is not a list', { videos: [] }, []],
    ['a null reply', null, []],
    [
      'every field of an entry',
      [{ id: 'v1', title: 'Launch', thumbnailUrl: 'https://cdn.example/t.jpg', audience: 'org', durationMs: 61_000, createdAt: CREATED, transcriptStatus: 'done', mode: 'screen' }],
      [{ id: 'v1', title: 'Launch', thumbnailUrl: 'https://cdn.example/t.jpg', audience: 'org', durationMs: 61_000, createdAt: CREATED, transcriptStatus: 'done' }],
    ],
    [
      'entries without an id, or with an empty one, left out in order',
      [{ title: 'No id' }, { id: '', title: 'Empty id' }, 'text', { id: 'v2' }, { id: 7 }, { id: 'v3', title: 'Third' }],
      [
        { ...ROW, id: 'v2', title: 'Untitled recording' },
        { ...ROW, id: 'v3', title: 'Third' },
      ],
    ],
    [
      'nulls and values of the wrong kind as absent',
      [{ id: 'v1', title: null, thumbnailUrl: '', audience: 'team', durationMs: -5, createdAt: '12', transcriptStatus: null }],
      [{ ...ROW, title: 'Untitled recording' }],
    ],
  ])('%s', (_name, reply, expected) => {
    expect(read_cloud_videos(reply)).toEqual(expected);
  });

  it.each(['private', 'people', 'workspace', 'org'] as const)('keeps the audience %s', (audience) => {
    expect(read_cloud_videos([{ id: 'v1', audience }])[0]?.audience).toBe(audience);
  });
});

describe('cloud_video_details', () => {
  it.each<[string, Partial<CloudVideoRow>, string]>([
    ['duration, date and a finished transcript', { durationMs: 123_000, createdAt: CREATED, transcriptStatus: 'done' }, `2:03 · ${medium_date(CREATED)} · has transcript`],
    ['a transcript still being made', { durationMs: 3_723_000, createdAt: CREATED, transcriptStatus: 'processing' }, `1:02:03 · ${medium_date(CREATED)}`],
    ['no creation time', { durationMs: 5_000, transcriptStatus: 'done' }, '0:05 · has transcript'],
    ['nothing known', {}, '0:00'],
  ])('%s', (_name, patch, expected) => {
    expect(cloud_video_details({ ...ROW, ...patch })).toBe(expected);
  });
});

describe('cloud_videos_reducer', () => {
  const run = (state: CloudVideosState, ...actions: Parameters<typeof cloud_videos_reducer>[1][]) => actions.reduce(cloud_videos_reducer, state);
  const listed = run(INITIAL_CLOUD_VIDEOS, { type: 'loaded', generation: 0, videos: [ROW] });

  it('loads first, then shows the list', () => {
    expect(INITIAL_CLOUD_VIDEOS).toMatchObject({ videos: null, loading: true });
    expect(listed).toMatchObject({ videos: [ROW], loading: false, error: null });
  });

  it('keeps the list shown under the sentence of a failed refresh, and clears it on the next answer', () => {
    const failed = run(listed, { type: 'refresh' }, { type: 'failed', generation: 1, message: CLOUD_LIST_FAILED });
    expect(failed).toMatchObject({ videos: [ROW], loading: false, error: CLOUD_LIST_FAILED });
    expect(run(failed, { type: 'refresh' }, { type: 'loaded', generation: 2, videos: [] })).toMatchObject({ videos: [], error: null });
  });

  it('drops the answer of a load that a refresh overtook', () => {
    const refreshed = run(listed, { type: 'refresh' });
    expect(run(refreshed, { type: 'loaded', generation: 0, videos: [] })).toBe(refreshed);
    expect(run(refreshed, { type: 'failed', generation: 0, message: 'Network error: timed out' })).toBe(refreshed);
  });

  it('runs one import at a time', () => {
    const importing = run(listed, { type: 'importStarted', id: 'v1' }, { type: 'importStarted', id: 'v2' });
    expect(importing.importing).toBe('v1');
    expect(run(importing, { type: 'importEnded' }, { type: 'importStarted', id: 'v2' }).importing).toBe('v2');
  });
});
