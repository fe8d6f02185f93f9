import {
  Briefcase,
  CloudUpload,
  Copy,
  ExternalLink,
  FileOutput,
  FolderOpen,
  Layers,
  MessageSquareCheck,
  MoreHorizontal,
  PenLine,
  Play,
  Scissors,
  Share2,
  Star,
  Trash2,
  Film,
  type LucideIcon,
  PencilRuler,
  ClipboardCopy,
  ListChecks,
} from 'lucide-react';
import { Fragment, type ReactNode } from 'react';
import { UNSYNCED_LABEL } from '../common/project/sync_target';
import type { EditEntry } from '../common/project/version_entries';
import { Badge } from '../common/ui/badge';
import { Button } from '../common/ui/button';
import { Menu, MenuContent, MenuItem, MenuSeparator, MenuSub, MenuSubContent, MenuSubTrigger, MenuTrigger } from '../common/ui/menu';
import type { ItemAction, ItemActionId } from './item_actions';
import type { Chip } from './library_texts';

const ICONS: Readonly<Record<ItemActionId, LucideIcon>> = {
  open: Play,
  share: Share2,
  copyId: Copy,
  rename: PenLine,
  versions: Layers,
  workspace: Briefcase,
  review: MessageSquareCheck,
  export: FileOutput,
  update: CloudUpload,
  openOnCloud: ExternalLink,
  reveal: FolderOpen,
  trash: Trash2,
  annotate: PencilRuler,
  uploadShare: Share2,
  copyImage: ClipboardCopy,
  openReview: ListChecks,
};

// Where a separator goes before an entry.
const GROUP_STARTS: ReadonlySet<ItemActionId> = new Set(['export', 'copyImage', 'reveal', 'trash']);

function ActionIcon({ id }: { readonly id: ItemActionId }) {
  const Icon = ICONS[id];
  return <Icon />;
}

export interface ItemMenuProps {
  readonly title: string;
  readonly chips: readonly Chip[];
  readonly actions: readonly ItemAction[];
  readonly versions: readonly EditEntry[];
  readonly onAction: (id: ItemActionId) => void;
  readonly onOpenVersion: (versionId: string) => void;
  /** Drawn in place of the "workspace" entry: the client-workspace submenu of a cloud video. */
  readonly workspaceSubmenu?: ReactNode;
}

function VersionsSub({ action, versions, onOpenVersion }: { readonly action: ItemAction; readonly versions: readonly EditEntry[]; readonly onOpenVersion: (id: string) => void }) {
  return (
    <MenuSub>
      <MenuSubTrigger icon={<Layers />} disabled={!action.enabled}>
        {action.label} <span className="text-fg-faint">({versions.length})</span>
      </MenuSubTrigger>
      <MenuSubContent label="Versions">
        {versions.map((entry) => (
          <MenuItem
            key={entry.versionId}
            icon={entry.kind === 'clip' ? <Scissors /> : <Film />}
            trailing={entry.isDefault ? <Star className="size-3.5 fill-current text-warning-soft-fg" aria-label="Default" /> : undefined}
            onSelect={() => onOpenVersion(entry.versionId)}
          >
            {entry.name}
          </MenuItem>
        ))}
      </MenuSubContent>
    </MenuSub>
  );
}

/** The "Options for {title}" button and its menu: the item's status chips, then its actions. */
export function ItemMenu({ title, chips, actions, versions, onAction, onOpenVersion, workspaceSubmenu }: ItemMenuProps) {
  return (
    <Menu modal={false}>
      <MenuTrigger asChild>
        <Button variant="ghost" size="icon-sm" aria-label={`Options for ${title}`} className="text-fg-subtle">
          <MoreHorizontal />
        </Button>
      </MenuTrigger>
      <MenuContent label="Item options" align="end" className="w-64">
        {chips.length > 0 && (
          <>
            <div className="flex flex-wrap gap-1 px-2 pt-1.5 pb-2" data-item-chips>
              {chips.map((chip) => (
                <Badge key={chip.label} tone={chip.tone}>
                  {chip.label}
                </Badge>
              ))}
            </div>
            <MenuSeparator />
          </>
        )}
        {actions.map((action) => (
          <Fragment key={action.id}>
            {GROUP_STARTS.has(action.id) && <MenuSeparator />}
            {action.id === 'versions' ? (
              <VersionsSub action={action} versions={versions} onOpenVersion={onOpenVersion} />
            ) : action.id === 'workspace' && workspaceSubmenu !== undefined ? (
              workspaceSubmenu
            ) : (
              <MenuItem
                icon={<ActionIcon id={action.id} />}
                disabled={!action.enabled}
                tone={action.id === 'trash' ? 'danger' : 'default'}
                trailing={action.dot === true ? <span className="size-2 rounded-full bg-primary" aria-label={UNSYNCED_LABEL} /> : undefined}
                onSelect={() => onAction(action.id)}
              >
                {action.label}
              </MenuItem>
            )}
          </Fragment>
        ))}
      </MenuContent>
    </Menu>
  );
}
