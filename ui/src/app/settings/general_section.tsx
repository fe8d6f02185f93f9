import { FolderOpen } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { RecorderBarSettings } from '../../recording/capture_settings_sections';
import { useWindowServices } from '../../desktop/window_context';
import { SettingsHeading } from '../../common/ui/settings_section';

/**
 * Where the library lives, with a button that shows the folder in the file manager, and which
 * face and record mode the recorder bar opens with.
 */
export function GeneralSection({ libraryPath }: { readonly libraryPath: string }) {
  const { desktop_api } = useWindowServices();
  return (
    <div className="flex flex-col pb-5">
      <SettingsHeading title="General" />
      <div className="mx-5 flex flex-col gap-1.5">
        <p className="text-sm font-medium text-fg">Library</p>
        <div className="flex items-center gap-2 rounded-lg border border-line bg-surface-sunken py-1.5 pr-1.5 pl-3">
          <p className="min-w-0 flex-1 truncate font-mono text-xs text-fg-muted" title={libraryPath} data-library-path="">
            {libraryPath === '' ? '—' : libraryPath}
          </p>
          <Button
            variant="ghost"
            size="icon-xs"
            aria-label="Show in the file manager"
            title="Show in the file manager"
            disabled={libraryPath === ''}
            // A folder the file manager cannot show is no reason to interrupt the user.
            onClick={() => void desktop_api.revealPath(libraryPath).catch(() => undefined)}
          >
            <FolderOpen aria-hidden />
          </Button>
        </div>
        <p className="text-xs text-fg-subtle">Recordings, screenshots and guides are kept in this folder on this computer.</p>
      </div>
      <p className="mx-5 mt-5 mb-1.5 text-sm font-medium text-fg">Recorder bar</p>
      <div className="mx-5 overflow-hidden rounded-lg border border-line">
        <RecorderBarSettings />
      </div>
    </div>
  );
}
