import { is_record } from '../../common/guide/capture_event';

/** One of the account's videos a guide can show, as the guide proxy's `videoChoices` lists it. */
export interface VideoChoice {
  readonly videoId: string;
  readonly title: string;
  readonly durationMs: number;
  /** The video's page on the web application, a path. */
  readonly sharePath: string | null;
}

export function read_video_choices(reply: unknown): VideoChoice[] {
  if (!Array.isArray(reply)) return [];
  return reply.flatMap((entry): VideoChoice[] => {
    if (!is_record(entry) || typeof entry.videoId !== 'string' || entry.videoId === '') return [];
    return [{
      videoId: entry.videoId,
      title: typeof entry.title === 'string' && entry.title.trim() !== '' ? entry.title.trim() : 'Untitled video',
      durationMs: typeof entry.durationMs === 'number' && Number.isFinite(entry.durationMs) ? Math.max(0, entry.durationMs) : 0,
      sharePath: typeof entry.sharePath === 'string' && entry.sharePath.startsWith('/') ? entry.sharePath : null,
    }];
  });
}

/** "m:ss" of a video's length. */
export function video_length(durationMs: number): string {
  const seconds = Math.round(durationMs / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}
