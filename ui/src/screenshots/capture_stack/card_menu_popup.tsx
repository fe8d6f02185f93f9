import { Menu, MenuContent, MenuItem, MenuTrigger } from '../../common/ui/menu';
import type { CardMenuAction } from './stack_model';

export interface MenuAt {
  readonly x: number;
  readonly y: number;
}

/** The card's right-click menu, opened where the pointer was. */
export function CardMenuPopup({
  at,
  entries,
  onChoose,
  onClose,
}: {
  readonly at: MenuAt | null;
  readonly entries: readonly { readonly id: CardMenuAction; readonly text: string }[];
  readonly onChoose: (id: CardMenuAction) => void;
  readonly onClose: () => void;
}) {
  return (
    <Menu open={at !== null} onOpenChange={(open) => !open && onClose()} modal={false}>
      <MenuTrigger asChild>
        <span aria-hidden className="pointer-events-none fixed size-0" style={{ left: at?.x ?? 0, top: at?.y ?? 0 }} />
      </MenuTrigger>
      <MenuContent label="Capture options" sideOffset={2} align="start" className="min-w-44">
        {entries.map((entry) => (
          <MenuItem key={entry.id} onSelect={() => onChoose(entry.id)} tone={entry.id === 'close' ? 'danger' : 'default'}>
            {entry.text}
          </MenuItem>
        ))}
      </MenuContent>
    </Menu>
  );
}
