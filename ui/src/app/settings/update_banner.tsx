import { Download, RotateCw, X } from 'lucide-react';
import { type ReactNode, useState } from 'react';
import { Button } from '../../common/ui/button';
import { dragRegion } from '../../common/ui/drag_region';
import { updateBannerModel } from './update_status_model';
import { restartWithToast, useUpdateStatus } from './use_update_status';

/**
 * The column of every main-window screen, under a strip that announces a downloaded update. The
 * "ready" strip can be put off for its version until the page reloads; the others cannot.
 */
export function UpdateBanner({ children }: { readonly children: ReactNode }) {
  const hook = useUpdateStatus();
  const { status } = hook;
  const [putOff, setPutOff] = useState<string | null>(null);
  const model = updateBannerModel(status);
  const shown = model !== null && (model.action === null || putOff !== status.version);
  return (
    <div className="flex h-full min-h-0 flex-col">
      {shown && (
        <div
          role="status"
          data-update-banner={status.phase}
          {...dragRegion('deep')}
          className="flex h-10 shrink-0 items-center gap-3 border-b border-primary/20 bg-primary-soft px-4 text-sm text-primary-soft-fg"
        >
          <Download className="size-4 shrink-0 text-primary" aria-hidden />
          <span className="min-w-0 flex-1 truncate font-medium">{model.text}</span>
          {model.action === 'restart' && (
            <>
              <Button variant="outline" size="xs" onClick={() => void restartWithToast(hook)}>
                <RotateCw aria-hidden />
                Restart to update
              </Button>
              <Button variant="ghost" size="icon-xs" aria-label="Later" title="Later" onClick={() => setPutOff(status.version)}>
                <X aria-hidden />
              </Button>
            </>
          )}
        </div>
      )}
      <div className="flex min-h-0 flex-1 flex-col">{children}</div>
    </div>
  );
}
