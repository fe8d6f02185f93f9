import { ExternalLink } from 'lucide-react';
import { Counter } from '../common/ui/counter';
import { Tooltip } from '../common/ui/tooltip';
import { reach_summary } from './analytics_model';

export interface AnalyticsTableProps {
  /** The answer of the backend's video list. */
  readonly videos: unknown;
  /** Opens a video's own page with its completion data. */
  readonly onOpenVideo: (id: string) => void;
}

/** The reach of the user's cloud videos: three counters and the most viewed ones. */
export function AnalyticsTable({ videos, onOpenVideo }: AnalyticsTableProps) {
  const summary = reach_summary(videos);
  return (
    <div className="flex flex-col gap-6">
      <div className="grid grid-cols-3 gap-4">
        <Counter label="Total videos" value={summary.totalVideos} />
        <Counter label="Total views" value={summary.totalViews} />
        <Counter label="Shared links" value={summary.sharedLinks} />
      </div>
      <section aria-labelledby="top-videos" className="rounded-xl border border-line bg-surface shadow-xs">
        <h2 id="top-videos" className="border-b border-line px-4 py-2.5 text-sm font-semibold text-fg">
          Top videos
        </h2>
        {summary.top.length === 0 ? (
          <p className="py-12 text-center text-sm text-fg-subtle">Analytics will appear after your first recording.</p>
        ) : (
          <ol aria-label="Top videos">
            {summary.top.map((video) => (
              <li key={video.id} className="border-b border-line last:border-b-0">
                <Tooltip content="Open on Vantorix">
                  <button
                    type="button"
                    onClick={() => onOpenVideo(video.id)}
                    className="flex w-full items-center gap-3 px-4 py-3 text-left text-sm hover:bg-surface-hover"
                  >
                    <span className="min-w-0 flex-1 truncate font-medium text-fg">{video.title}</span>
                    <span className="tabular-nums text-fg-muted">{video.views === 1 ? '1 view' : `${video.views.toLocaleString()} views`}</span>
                    <ExternalLink className="size-3.5 text-fg-subtle" aria-hidden />
                  </button>
                </Tooltip>
              </li>
            ))}
          </ol>
        )}
      </section>
    </div>
  );
}
