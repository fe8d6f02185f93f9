import { Menu, MenuContent, MenuItem, MenuTrigger } from '../../common/ui/menu';
import type { CardMenuAction } from './stack_model';

/** Where the pointer was: from the window's left edge and above its bottom edge, which stays put while the window grows upwards. */
export interface MenuAt {
  readonly x: number;
  readonly fromBottom: number;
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
        <span aria-hidden className="pointer-events-none fixed size-0" style={{ left: at?.x ?? 0, bottom: at?.fromBottom ?? 0 }} />
      </MenuTrigger>
      {/* Escape closes the menu alone, not also the card under the pointer as it does elsewhere. */}
      <MenuContent label="Capture options" sideOffset={2} align="start" className="min-w-44" onEscapeKeyDown={(event) => event.stopPropagation()}>
        {entries.map((entry) => (
          <MenuItem key={entry.id} onSelect={() => onChoose(entry.id)} tone={entry.id === 'close' ? 'danger' : 'default'}>
            {entry.text}
          </MenuItem>
        ))}
      </MenuContent>
    </Menu>
  );
}
