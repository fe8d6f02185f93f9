import { ExternalLink } from 'lucide-react';
import { formatTimeAgo } from '../common/format_time_ago';

/** One cloud video as the analytics table shows it. */
export interface VideoReach {
  readonly id: string;
  readonly title: string;
  readonly views: number;
  readonly createdAt: number | null;
}

function number(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

/** The reach of one entry of the backend's video list; null for an entry without an id. */
export function read_video_reach(entry: unknown): VideoReach | null {
  if (typeof entry !== 'object' || entry === null) return null;
  const record = entry as Record<string, unknown>;
  const id = typeof record._id === 'string' ? record._id : typeof record.id === 'string' ? record.id : null;
  if (id === null) return null;
  const title = typeof record.title === 'string' && record.title.trim() !== '' ? record.title : 'Untitled video';
  return { id, title, views: number(record.views) ?? number(record.viewCount) ?? 0, createdAt: number(record.createdAt) ?? number(record._creationTime) };
}

export interface AnalyticsTableProps {
  readonly videos: readonly unknown[];
  /** Opens a video's own page with its completion data. */
  readonly onOpenVideo: (id: string) => void;
}

/** The cloud videos with their reach, most viewed first. */
export function AnalyticsTable({ videos, onOpenVideo }: AnalyticsTableProps) {
  const rows = videos
    .map(read_video_reach)
    .filter((row) => row !== null)
    .sort((a, b) => b.views - a.views);
  if (rows.length === 0) {
    return <p className="py-16 text-center text-sm text-fg-subtle">Videos you share on Vantorix show their reach here.</p>;
  }
  const now = Date.now();
  return (
    <table className="w-full overflow-hidden rounded-xl border border-line bg-surface text-sm shadow-xs">
      <thead className="border-b border-line bg-surface-sunken text-left text-xs font-medium text-fg-subtle">
        <tr>
          <th className="px-4 py-2.5 font-medium">Video</th>
          <th className="w-32 px-4 py-2.5 text-right font-medium">Views</th>
          <th className="w-40 px-4 py-2.5 font-medium">Shared</th>
          <th className="w-12 px-4 py-2.5" />
        </tr>
      </thead>
      <tbody>
        {rows.map((row) => (
          <tr key={row.id} className="border-b border-line last:border-b-0">
            <td className="max-w-0 truncate px-4 py-3 font-medium text-fg">{row.title}</td>
            <td className="px-4 py-3 text-right tabular-nums text-fg-muted">{row.views.toLocaleString()}</td>
            <td className="px-4 py-3 text-fg-subtle">{formatTimeAgo(row.createdAt, now) ?? '—'}</td>
            <td className="px-4 py-3 text-right">
              <button
                type="button"
                aria-label={`Open ${row.title} on Vantorix`}
                onClick={() => onOpenVideo(row.id)}
                className="inline-flex size-7 items-center justify-center rounded-sm text-fg-subtle hover:bg-surface-hover hover:text-fg"
              >
                <ExternalLink className="size-3.5" />
              </button>
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
