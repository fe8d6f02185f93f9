import type { ReactNode } from 'react';
import { Clapperboard, FileImage, ListChecks, TriangleAlert } from 'lucide-react';
import { format_duration } from '../common/format';
import { project_file_path } from '../common/project/project_entry';
import { cn } from '../common/ui/cn';
import { Spinner } from '../common/ui/spinner';
import { file_url } from '../desktop/file_url';
import { useWindowServices } from '../desktop/window_context';
import type { LibraryItem } from './library_item';
import { type ImportProgress, import_line } from './library_texts';

function Placeholder({ icon, text, children }: { readonly icon: ReactNode; readonly text: string; readonly children?: ReactNode }) {
  return (
    <div className="@container flex h-full w-full flex-col items-center justify-center gap-2 px-2 text-center text-xs text-fg-subtle [&_svg]:size-5">
      <span className="hidden @[10rem]:contents">{icon}</span>
      <span className="line-clamp-2 max-w-full text-2xs @[10rem]:text-xs">{text}</span>
      {children}
    </div>
  );
}

function versioned(address: string, mark: string): string {
  const url = new URL(address, window.location.href);
  url.searchParams.set('v', mark);
  return url.href;
}

/** The thin bar under "Importing…" while the core counts the bytes it has read. */
function ImportBar({ fraction }: { readonly fraction: number }) {
  return (
    <div className="h-1 w-24 overflow-hidden rounded-full bg-line" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.round(fraction * 100)}>
      <div className="h-full rounded-full bg-primary transition-[width]" style={{ width: `${fraction * 100}%` }} />
    </div>
  );
}

function VideoPicture({ item, progress }: { readonly item: Extract<LibraryItem, { kind: 'video' }>; readonly progress: ImportProgress | undefined }) {
  const { bridge } = useWindowServices();
  const { project } = item;
  if (project.files.thumbnail !== null) {
    return <img src={file_url(bridge, project_file_path(project, project.files.thumbnail)) ?? ''} alt="" className="h-full w-full object-cover" draggable={false} />;
  }
  if (project.status === 'ready' && project.files.screen !== null) {
    const source = file_url(bridge, project_file_path(project, project.files.screen)) ?? '';
    return <video src={`${source}#t=0.5`} muted preload="metadata" playsInline className="h-full w-full object-cover" />;
  }
  if (project.status === 'recording') return <Placeholder icon={<Spinner />} text="Recording…" />;
  if (project.status === 'importing') {
    const line = import_line(progress);
    return (
      <Placeholder icon={<Spinner />} text={line.text}>
        {line.fraction !== null && <ImportBar fraction={line.fraction} />}
      </Placeholder>
    );
  }
  if (project.status === 'failed') return <Placeholder icon={<TriangleAlert />} text="Recording unavailable" />;
  return <Placeholder icon={<Clapperboard />} text="Recording unavailable" />;
}

/** An item's picture in a 16:9 frame, with the duration in its corner for a video. */
export function ItemPicture({ item, progress, className }: { readonly item: LibraryItem; readonly progress?: ImportProgress | undefined; readonly className?: string | undefined }) {
  const { bridge } = useWindowServices();
  let picture: ReactNode;
  switch (item.kind) {
    case 'video':
      picture = <VideoPicture item={item} progress={progress} />;
      break;
    case 'image': {
      const { screenshot } = item;
      const source = file_url(bridge, screenshot.path);
      picture =
        source === null ? (
          <Placeholder icon={<FileImage />} text="Screenshot" />
        ) : (
          // The size and the edited mark make a changed file a new address, so it is loaded again.
          <img src={versioned(source, `${screenshot.sizeBytes}-${screenshot.edited ? 1 : 0}`)} alt="" className="h-full w-full object-contain" draggable={false} />
        );
      break;
    }
    case 'sop': {
      const { draft } = item;
      const source = draft.cover === null ? null : file_url(bridge, draft.cover.startsWith('/') ? draft.cover : `${draft.dir}/${draft.cover}`);
      picture = source === null ? <Placeholder icon={<ListChecks />} text="SOP" /> : <img src={source} alt="" className="h-full w-full object-cover object-top" draggable={false} />;
      break;
    }
  }
  const duration = item.kind === 'video' && item.project.durationMs > 0 ? format_duration(item.project.durationMs) : null;
  return (
    <div className={cn('relative aspect-video w-full overflow-hidden bg-surface-sunken', className)}>
      {picture}
      {duration !== null && (
        <span className="absolute right-1.5 bottom-1.5 rounded-xs bg-black/70 px-1.5 py-0.5 text-2xs font-medium tabular-nums text-white">{duration}</span>
      )}
    </div>
  );
}
