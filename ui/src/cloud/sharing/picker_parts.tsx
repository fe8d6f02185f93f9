import { Search } from 'lucide-react';
import type { ReactNode } from 'react';
import { Input } from '../../common/ui/field';

/** The set with `id` added (on) or taken out. */
export function toggled(chosen: ReadonlySet<string>, id: string, on: boolean): ReadonlySet<string> {
  const next = new Set(chosen);
  if (on) next.add(id);
  else next.delete(id);
  return next;
}

/** The search field above a picker's list; its label is its placeholder too. */
export function PickerSearch({ label, value, disabled, onChange }: { readonly label: string; readonly value: string; readonly disabled: boolean; readonly onChange: (value: string) => void }) {
  return (
    <div className="relative">
      <Search className="pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2 text-fg-faint" aria-hidden />
      <Input type="search" aria-label={label} placeholder={label} value={value} disabled={disabled} onChange={(event) => onChange(event.currentTarget.value)} className="pl-8" />
    </div>
  );
}

/** One row of a picker's list: a check box and what it chooses. */
export function PickerRow({ checked, disabled, onChange, children }: { readonly checked: boolean; readonly disabled: boolean; readonly onChange: (on: boolean) => void; readonly children: ReactNode }) {
  return (
    <li>
      <label className="flex cursor-pointer items-center gap-2.5 px-3 py-1.5 hover:bg-surface-hover">
        <input type="checkbox" checked={checked} disabled={disabled} onChange={(event) => onChange(event.currentTarget.checked)} className="size-4 shrink-0 accent-primary" />
        {children}
      </label>
    </li>
  );
}
