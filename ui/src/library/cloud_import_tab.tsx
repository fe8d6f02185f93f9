import { Clapperboard, CloudOff, RefreshCw, TriangleAlert } from 'lucide-react';
import { useState } from 'react';
import { useCloud } from '../common/cloud/cloud_context';
import { VisibilityBadge } from '../common/cloud/visibility_badge';
import type { ProjectEntry } from '../common/project/project_entry';
import { Button } from '../common/ui/button';
import { cn } from '../common/ui/cn';
import { Spinner } from '../common/ui/spinner';
import { app_config } from '../desktop/app_config';
import { type CloudVideoRow, cloud_video_details } from './cloud_videos_model';
import { useCloudVideos } from './use_cloud_videos';
import { PLACES } from '../common/platform_names';

function Thumbnail({ address }: { readonly address: string | null }) {
  const [broken, setBroken] = useState(false);
  return (
    <div className="flex aspect-video w-24 shrink-0 items-center justify-center overflow-hidden rounded-md border border-line bg-surface-sunken text-fg-faint">
      {address === null || broken ? (
        <Clapperboard className="size-5" aria-hidden />
      ) : (
        <img src={address} alt="" className="h-full w-full object-cover" draggable={false} onError={() => setBroken(true)} />
      )}
    </div>
  );
}

function VideoRow({ row, importing, disabled, onImport }: { readonly row: CloudVideoRow; readonly importing: boolean; readonly disabled: boolean; readonly onImport: () => void }) {
  return (
    <li className="flex items-center gap-3 px-3 py-2.5" data-cloud-video={row.id}>
      <Thumbnail address={row.thumbnailUrl} />
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <div className="flex min-w-0 items-center gap-2">
          <span className="truncate text-sm font-medium text-fg">{row.title}</span>
          {app_config.features.itemVisibility && row.audience !== null && <VisibilityBadge audience={row.audience} />}
        </div>
        <span className="truncate text-xs text-fg-subtle tabular-nums">{cloud_video_details(row)}</span>
      </div>
      <Button size="xs" disabled={disabled} onClick={onImport} aria-label={`Import “${row.title}”`}>
        {importing && <Spinner size="xs" />}
        Import
      </Button>
    </li>
  );
}

function CloudVideoList({ onImported }: { readonly onImported: (entry: ProjectEntry) => void }) {
  const { state, refresh, importVideo } = useCloudVideos(onImported);
  const { videos, loading, error, importing } = state;
  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-center justify-between gap-3">
        <p className="text-sm text-fg-subtle">The video, its edit and any transcript are downloaded to {PLACES.this_computer}.</p>
        <Button size="xs" variant="ghost" onClick={refresh} disabled={loading}>
          <RefreshCw className={cn(loading && 'animate-spin')} aria-hidden />
          Refresh
        </Button>
      </div>
      {error !== null && (
        <p role="alert" className="flex items-center gap-2 rounded-md bg-danger-soft px-3 py-2 text-sm text-danger-soft-fg">
          <TriangleAlert className="size-4 shrink-0" aria-hidden />
          {error}
        </p>
      )}
      {videos === null ? (
        loading && (
          <div className="flex justify-center py-10 text-fg-subtle">
            <Spinner size="lg" label="Loading your Vantorix videos" />
          </div>
        )
      ) : videos.length === 0 ? (
        <div className="flex flex-col items-center gap-2 py-10 text-center text-sm text-fg-subtle">
          <CloudOff className="size-5 text-fg-faint" aria-hidden />
          No videos in your Vantorix library yet.
        </div>
      ) : (
        <ul aria-label="Your Vantorix videos" className="max-h-80 divide-y divide-line overflow-y-auto rounded-md border border-line">
          {videos.map((row) => (
            <VideoRow key={row.id} row={row} importing={importing === row.id} disabled={importing !== null} onImport={() => importVideo(row.id)} />
          ))}
        </ul>
      )}
    </div>
  );
}

/** "From Vantorix": the account's state until signed in, then the cloud videos to import. */
export function CloudImportTab({ onImported }: { readonly onImported: (entry: ProjectEntry) => void }) {
  const { status, signIn } = useCloud();
  if (status === 'signedIn') return <CloudVideoList onImported={onImported} />;
  const checking = status === 'checking';
  return (
    <div className="flex flex-col items-center gap-2 py-8 text-center">
      <p className="text-base font-semibold text-fg">{checking ? 'Checking your Vantorix account…' : 'Sign in to import your Vantorix videos'}</p>
      <p className="text-sm text-fg-subtle">The video, its edit and its transcript are downloaded to {PLACES.this_computer}.</p>
      {!checking && (
        <Button variant="primary" className="mt-2" onClick={signIn}>
          Sign in
        </Button>
      )}
    </div>
  );
}
