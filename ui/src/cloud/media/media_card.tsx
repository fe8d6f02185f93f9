import { ExternalLink, MoreHorizontal, PenLine, Replace, Trash2, Users, Lock } from 'lucide-react';
import type { ReactNode } from 'react';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { Menu, MenuContent, MenuItem, MenuSeparator, MenuTrigger } from '../../common/ui/menu';
import { usage_text } from '../../common/media/media_names';
import { media_card_line, type MediaItem } from './media_item';
import type { MediaMenuEntry } from './media_menu_model';
import { MediaPreview } from './media_preview';

const LABELS: Readonly<Record<MediaMenuEntry, string>> = {
  open: 'Open',
  giphy: 'View on GIPHY',
  rename: 'Rename',
  shareWithOrg: 'Share with the organization',
  makeOnlyMe: 'Make it Only me',
  replace: 'Replace everywhere…',
  delete: 'Delete',
};

const ICONS: Readonly<Record<MediaMenuEntry, ReactNode>> = {
  open: <ExternalLink />,
  giphy: <ExternalLink />,
  rename: <PenLine />,
  shareWithOrg: <Users />,
  makeOnlyMe: <Lock />,
  replace: <Replace />,
  delete: <Trash2 />,
};

export interface MediaCardProps {
  readonly item: MediaItem;
  readonly menu: readonly MediaMenuEntry[];
  readonly onMenu: (entry: MediaMenuEntry, item: MediaItem) => void;
}

/** One item of the shelf: its picture, name, facts, use and owner, with its menu. */
export function MediaCard({ item, menu, onMenu }: MediaCardProps) {
  return (
    <li className="flex flex-col overflow-hidden rounded-xl border border-line bg-surface shadow-xs" data-media-card={item.id}>
      <div className="relative aspect-video shrink-0 bg-surface-sunken">
        <MediaPreview item={item} />
        {item.fromGiphy && <span className="absolute bottom-1.5 left-1.5 rounded-sm bg-overlay px-1.5 py-0.5 text-[10px] font-medium text-white">Powered by GIPHY</span>}
      </div>
      <div className="flex h-[100px] items-start gap-2 overflow-hidden px-3 py-2.5">
        <div className="flex min-w-0 flex-1 flex-col gap-0.5">
          <p className="truncate text-sm font-medium text-fg">{item.name}</p>
          <p className="line-clamp-2 text-xs leading-snug text-fg-subtle">{media_card_line(item)}</p>
          <div className="flex flex-wrap items-center gap-1.5 pt-1 text-xs text-fg-subtle">
            {item.usedIn > 0 && <span>{usage_text(item.usedIn)}</span>}
            {item.onlyMe && (
              <Badge title="Only you can see this">
                Only me
              </Badge>
            )}
            {!item.mine && item.createdBy !== null && <span>By {item.createdBy}</span>}
          </div>
        </div>
        {menu.length > 0 && (
          <Menu>
            <MenuTrigger asChild>
              <Button variant="ghost" size="icon-sm" aria-label={`More for ${item.name}`}>
                <MoreHorizontal />
              </Button>
            </MenuTrigger>
            <MenuContent label={`Actions for ${item.name}`} align="end">
              {menu.map((entry) => (
                <span key={entry}>
                  {entry === 'delete' && menu.length > 1 && <MenuSeparator />}
                  <MenuItem icon={ICONS[entry]} tone={entry === 'delete' ? 'danger' : 'default'} onSelect={() => onMenu(entry, item)}>
                    {LABELS[entry]}
                  </MenuItem>
                </span>
              ))}
            </MenuContent>
          </Menu>
        )}
      </div>
    </li>
  );
}
