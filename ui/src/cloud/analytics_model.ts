/** One cloud video as the analytics screen counts it. */
export interface VideoReach {
  readonly id: string;
  readonly title: string;
  readonly views: number;
  readonly shared: boolean;
}

export interface ReachSummary {
  readonly totalVideos: number;
  readonly totalViews: number;
  readonly sharedLinks: number;
  /** The most viewed first, at most eight; equal counts keep the backend's order. */
  readonly top: readonly VideoReach[];
}

const TOP_COUNT = 8;

function views_of(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0;
}

/** The reach of one entry of the backend's video list; null for an entry without an id. */
export function read_video_reach(entry: unknown): VideoReach | null {
  if (typeof entry !== 'object' || entry === null) return null;
  const record = entry as Record<string, unknown>;
  if (typeof record._id !== 'string' || record._id === '') return null;
  const title = typeof record.title === 'string' && record.title.trim() !== '' ? record.title : 'Untitled video';
  return { id: record._id, title, views: views_of(record.viewCount), shared: record.visibility === 'public' };
}

/** The three counters and the top videos of the backend's answer; anything but a list counts as no videos. */
export function reach_summary(answer: unknown): ReachSummary {
  const videos = (Array.isArray(answer) ? answer : []).map(read_video_reach).filter((video) => video !== null);
  return {
    totalVideos: videos.length,
    totalViews: videos.reduce((sum, video) => sum + video.views, 0),
    sharedLinks: videos.filter((video) => video.shared).length,
    // Array sort is stable, so ties stay in the order the backend listed them.
    top: [...videos].sort((a, b) => b.views - a.views).slice(0, TOP_COUNT),
  };
}
