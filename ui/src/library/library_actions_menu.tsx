import { Camera, FileVideo, FolderOpen, ListChecks, MoreHorizontal } from 'lucide-react';
import { Button } from '../common/ui/button';
import { Menu, MenuContent, MenuItem, MenuTrigger } from '../common/ui/menu';

export interface LibraryActionsProps {
  readonly onImport: () => void;
  /** Null while the library folder is unknown. */
  readonly onShowFolder: (() => void) | null;
  /** Null without screenshots. */
  readonly onScreenshot: (() => void) | null;
  /** Null without SOPs. */
  readonly sop: { readonly enabled: boolean; readonly title: string; readonly onStart: () => void } | null;
}

/** "More library actions": import, the library folder, a screenshot, a SOP capture. */
export function LibraryActionsMenu({ onImport, onShowFolder, onScreenshot, sop }: LibraryActionsProps) {
  return (
    <Menu modal={false}>
      <MenuTrigger asChild>
        <Button size="icon-sm" aria-label="More library actions">
          <MoreHorizontal />
        </Button>
      </MenuTrigger>
      <MenuContent align="end" label="More library actions">
        <MenuItem icon={<FileVideo />} onSelect={onImport}>
          Import a video…
        </MenuItem>
        {onShowFolder !== null && (
          <MenuItem icon={<FolderOpen />} onSelect={onShowFolder}>
            Show library folder
          </MenuItem>
        )}
        {onScreenshot !== null && (
          <MenuItem icon={<Camera />} onSelect={onScreenshot}>
            Take a screenshot
          </MenuItem>
        )}
        {sop !== null && (
          <MenuItem icon={<ListChecks />} disabled={!sop.enabled} title={sop.enabled ? undefined : sop.title} onSelect={sop.onStart}>
            Rizerer IZE
          </MenuItem>
        )}
      </MenuContent>
    </Menu>
  );
}
