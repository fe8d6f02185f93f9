import { X } from 'lucide-react';
import type { ClipboardEvent, KeyboardEvent, ReactNode } from 'react';
import { Input } from '../../common/ui/field';
import { Avatar } from './review_row';

/** One picked person: avatar, name, a line under it, the remove button and what else the picker adds. */
export function PickedChip({ name, image, line, onRemove, extra }: { readonly name: string; readonly image: string | null; readonly line: string; readonly onRemove: () => void; readonly extra?: ReactNode }) {
  return (
    <li className="flex items-center gap-2 rounded-lg border border-line bg-surface-sunken/40 py-1 pr-1 pl-1.5" data-picked={name}>
      <Avatar name={name} image={image} size={24} className="bg-primary-soft text-primary-soft-fg" />
      <span className="flex min-w-0 flex-col">
        <span className="truncate text-xs font-medium text-fg">{name}</span>
        <span className="truncate text-2xs text-fg-subtle">{line}</span>
      </span>
      {extra}
      <button type="button" aria-label={`Remove ${name}`} onClick={onRemove} className="flex size-6 items-center justify-center rounded-sm text-fg-subtle hover:bg-surface-hover hover:text-fg">
        <X className="size-3.5" />
      </button>
    </li>
  );
}

export interface PickerFrameProps {
  readonly label: string;
  readonly placeholder: string;
  readonly search: string;
  readonly onSearch: (text: string) => void;
  readonly onKeyDown?: (event: KeyboardEvent<HTMLInputElement>) => void;
  readonly onPaste?: (event: ClipboardEvent<HTMLInputElement>) => void;
  readonly chips: ReactNode;
  /** The rows offered, or the empty text. */
  readonly rows: ReactNode;
}

/** A reviewer picker: its label, the picked chips, the search field and the rows it offers. */
export function PickerFrame({ label, placeholder, search, onSearch, onKeyDown, onPaste, chips, rows }: PickerFrameProps) {
  return (
    <div className="flex flex-col gap-2" data-picker={label}>
      <span className="text-sm font-medium text-fg">{label}</span>
      {chips}
      <Input type="search" aria-label={`Search ${label.toLowerCase()}`} placeholder={placeholder} value={search} onChange={(event) => onSearch(event.target.value)} onKeyDown={onKeyDown} onPaste={onPaste} />
      <div className="max-h-56 overflow-y-auto rounded-lg border border-line bg-surface">{rows}</div>
    </div>
  );
}

/** A row of a picker's list: the person, the words on the right, and the press that picks them. */
export function PickerRow({ name, image, line, note, disabled, onPick }: { readonly name: string; readonly image: string | null; readonly line: string; readonly note: string; readonly disabled?: boolean; readonly onPick: () => void }) {
  return (
    <button type="button" disabled={disabled} onClick={onPick} className="flex w-full items-center gap-2.5 px-3 py-2 text-left hover:bg-surface-hover disabled:cursor-default disabled:opacity-50 disabled:hover:bg-transparent" data-picker-row={name}>
      <Avatar name={name} image={image} size={28} className="bg-neutral-soft text-neutral-soft-fg" />
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-sm text-fg">{name}</span>
        <span className="truncate text-xs text-fg-subtle">{line}</span>
      </span>
      {note !== '' && <span className="max-w-[45%] truncate text-xs text-fg-subtle">{note}</span>}
    </button>
  );
}

export const PickerEmpty = ({ children }: { readonly children: ReactNode }) => <p className="px-3 py-3 text-xs text-fg-subtle">{children}</p>;
