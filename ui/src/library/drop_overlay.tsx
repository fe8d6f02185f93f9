import { FileVideo } from 'lucide-react';

export const DROP_TO_IMPORT = 'Drop a video to import it';

/** What covers the library while files are dragged over the window. */
export function DropOverlay() {
  return (
    <div
      role="status"
      className="pointer-events-none absolute inset-3 z-20 flex flex-col items-center justify-center gap-3 rounded-2xl border-2 border-dashed border-primary bg-surface/90 text-fg backdrop-blur-sm"
    >
      <FileVideo className="size-10 text-primary" aria-hidden />
      <p className="text-base font-medium">{DROP_TO_IMPORT}</p>
    </div>
  );
}
