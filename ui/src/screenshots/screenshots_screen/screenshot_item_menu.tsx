import { ClipboardCopy, Copy, ExternalLink, FolderOpen, Link2, Link2Off, MoreHorizontal, PenLine, ScanText, Share2, Trash2, Upload } from 'lucide-react';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { Menu, MenuContent, MenuItem, MenuSeparator, MenuTrigger } from '../../common/ui/menu';

export interface MenuEntry {
  readonly id: string;
  readonly text: string;
  readonly disabled?: boolean;
  readonly destructive?: boolean;
  readonly separatorBefore?: boolean;
  readonly run: () => void;
}

export interface MenuChip {
  readonly text: string;
  readonly tone: 'primary' | 'warning' | 'neutral';
}

const ICONS: Readonly<Record<string, typeof Copy>> = {
  annotate: PenLine,
  'annotate-copy': PenLine,
  'copy-image': ClipboardCopy,
  'copy-text': ScanText,
  'copy-id': Copy,
  share: Share2,
  'link-toggle-on': Link2,
  'link-toggle-off': Link2Off,
  'copy-link': Link2,
  'open-page': ExternalLink,
  upload: Upload,
  reveal: FolderOpen,
  trash: Trash2,
  'cloud-delete': Trash2,
};

/** "Options for {title}": the chips of the item, then its entries in order. */
export function ScreenshotItemMenu({ title, chips, entries }: { readonly title: string; readonly chips: readonly MenuChip[]; readonly entries: readonly MenuEntry[] }) {
  return (
    <Menu modal={false}>
      <MenuTrigger asChild>
        <Button variant="ghost" size="icon-sm" aria-label={`Options for ${title}`}>
          <MoreHorizontal />
        </Button>
      </MenuTrigger>
      <MenuContent label="Screenshot options" align="end" className="w-60">
        <div className="flex flex-wrap gap-1.5 px-2 pt-1.5 pb-2" data-menu-chips="">
          {chips.map((chip) => (
            <Badge key={chip.text} tone={chip.tone}>
              {chip.text}
            </Badge>
          ))}
        </div>
        {entries.map((entry) => {
          const Icon = ICONS[entry.id];
          return (
            <div key={entry.id}>
              {entry.separatorBefore === true && <MenuSeparator />}
              <MenuItem icon={Icon === undefined ? undefined : <Icon />} disabled={entry.disabled} tone={entry.destructive === true ? 'danger' : 'default'} onSelect={entry.run}>
                {entry.text}
              </MenuItem>
            </div>
          );
        })}
      </MenuContent>
    </Menu>
  );
}
