import { MoreHorizontal, Pencil, RefreshCw, Trash2 } from 'lucide-react';
import { Button } from '../../common/ui/button';
import type { Confirmation } from '../../common/ui/confirm_dialog';
import { Menu, MenuContent, MenuItem, MenuTrigger } from '../../common/ui/menu';

export interface RowMenuProps {
  readonly name: string;
  readonly onEdit: () => void;
  /** A new address or key: asked first, as the current one stops working. */
  readonly renew: { readonly label: string; readonly question: string; readonly run: () => void };
  /** Deleting, asked first; absent where the row cannot be deleted. */
  readonly remove?: { readonly question: string; readonly run: () => void } | undefined;
  readonly onConfirm: (confirmation: Confirmation) => void;
}

/** The "⋯" menu of a link or a capture site: Edit, a new address or key, Delete. */
export function RowMenu({ name, onEdit, renew, remove, onConfirm }: RowMenuProps) {
  return (
    <Menu>
      <MenuTrigger asChild>
        <Button size="icon-sm" variant="ghost" aria-label={`More for ${name}`}>
          <MoreHorizontal />
        </Button>
      </MenuTrigger>
      <MenuContent label={name} align="end">
        <MenuItem icon={<Pencil />} onSelect={onEdit}>
          Edit
        </MenuItem>
        <MenuItem icon={<RefreshCw />} onSelect={() => onConfirm({ text: renew.question, confirm: renew.label, run: renew.run })}>
          {renew.label}
        </MenuItem>
        {remove !== undefined && (
          <MenuItem icon={<Trash2 />} tone="danger" onSelect={() => onConfirm({ text: remove.question, confirm: 'Delete', run: remove.run })}>
            Delete
          </MenuItem>
        )}
      </MenuContent>
    </Menu>
  );
}
