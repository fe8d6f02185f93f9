import { Menu, MenuContent, MenuRadioGroup, MenuRadioItem, MenuTrigger } from '../common/ui/menu';
import { type DisplayEntry, displayLabel } from './capture_targets';

/** A text button that opens the list of displays, each with its name and size, to pick one. */
export function DisplayMenu({
  label,
  text,
  className,
  displays,
  displayId,
  onChoose,
}: {
  readonly label: string;
  readonly text: string;
  readonly className: string;
  readonly displays: readonly DisplayEntry[];
  readonly displayId: number | null | undefined;
  readonly onChoose: (displayId: number) => void;
}) {
  return (
    <Menu modal={false}>
      <MenuTrigger asChild>
        <button type="button" title={label} className={className}>
          {text}
        </button>
      </MenuTrigger>
      <MenuContent label={label}>
        <MenuRadioGroup value={String(displayId ?? '')} onValueChange={(value) => onChoose(Number(value))}>
          {displays.map((display, index) => (
            <MenuRadioItem key={display.id} value={String(display.id)}>
              {displayLabel(display, index)} · {display.width} × {display.height}
            </MenuRadioItem>
          ))}
        </MenuRadioGroup>
      </MenuContent>
    </Menu>
  );
}
