import { describe, expect, it } from 'vitest';
import { reach_summary } from './analytics_model';

describe('the reach summary', () => {
  it('counts videos, views and public links, skipping entries without an id', () => {
    const summary = reach_summary([
      { _id: 'a', title: 'Launch', viewCount: 10, visibility: 'public' },
      { _id: 'b', title: '  ', viewCount: 3.5, visibility: 'private' },
      { _id: 'c', viewCount: 'many', visibility: 'public' },
      { title: 'no id', viewCount: 99 },
      null,
      { _id: 'd', viewCount: -4, visibility: 'org' },
    ]);
    expect([summary.totalVideos, summary.totalViews, summary.sharedLinks]).toEqual([4, 13.5, 2]);
    expect(summary.top.map((video) => [video.id, video.title, video.views])).toEqual([
      ['a', 'Launch', 10],
      ['b', 'Untitled video', 3.5],
      ['c', 'Untitled video', 0],
      ['d', 'Untitled video', 0],
    ]);
  });

  it('lists eight of ten equal videos in the backend order', () => {
    const videos = Array.from({ length: 10 }, (_, index) => ({ _id: `v${index}`, title: `V${index}`, viewCount: 5, visibility: 'private' }));
    const summary = reach_summary([{ _id: 'top', viewCount: 6 }, ...videos]);
    expect(summary.top.map((video) => video.id)).toEqual(['top', 'v0', 'v1', 'v2', 'v3', 'v4', 'v5', 'v6']);
    expect(summary.sharedLinks).toBe(0);
  });

  it('reads anything but a list as no videos', () => {
    expect(reach_summary({ page: [] })).toEqual({ totalVideos: 0, totalViews: 0, sharedLinks: 0, top: [] });
  });
});
