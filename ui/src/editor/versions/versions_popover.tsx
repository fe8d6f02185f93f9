import type { ReactNode } from 'react';
import { Check, Copy, Pencil, Plus, Scissors, Star, Trash2 } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { Popover, PopoverContent, PopoverTrigger } from '../../common/ui/popover';
import { Spinner } from '../../common/ui/spinner';
import { type VersionsMenuHost, useVersionsMenu } from './use_versions_menu';
import { VersionIcon, VersionName } from './version_badges';
import { VersionDialogs } from './version_dialogs';
import { LIMIT_NOTE, SET_DEFAULT_LONG } from './version_menu_texts';
import { range_label } from '../../edit_model/versions/version_rules';

function ActionRow({ icon, title, detail, disabled, onClick }: { readonly icon: ReactNode; readonly title: string; readonly detail?: string; readonly disabled: boolean; readonly onClick: () => void }) {
  return (
    <button
      type="button"
      disabled={disabled}
      onClick={onClick}
      className="flex w-full items-center gap-2.5 rounded-md px-2 py-1.5 text-left outline-none hover:bg-surface-hover focus-visible:ring-2 focus-visible:ring-ring disabled:opacity-50 [&_svg]:size-4 [&_svg]:text-fg-subtle"
    >
      {icon}
      <span className="flex min-w-0 flex-col">
        <span className="truncate">{title}</span>
        {detail !== undefined && <span className="text-xs text-fg-subtle">{detail}</span>}
      </span>
    </button>
  );
}

/** The compact form of the versions menu: a pop-over list with the actions under it. */
export function VersionsPopover(host: VersionsMenuHost) {
  const menu = useVersionsMenu(host);
  const active = menu.active;
  if (active === undefined) return null;
  return (
    <>
      <Popover open={menu.open} onOpenChange={menu.setOpen}>
        <PopoverTrigger asChild>
          <Button variant="ghost" size="sm" aria-label="Versions" className="max-w-56">
            {menu.busy ? <Spinner size="sm" /> : <VersionIcon entry={active} />}
            <span className="truncate">{active.name}</span>
            {menu.entries.length > 1 && <span className="rounded-full bg-neutral-soft px-1.5 text-2xs text-neutral-soft-fg">{menu.entries.length}</span>}
          </Button>
        </PopoverTrigger>
        <PopoverContent className="w-80 p-2">
          <p className="px-2 pt-1 pb-1.5 text-xs font-medium text-fg-subtle">Versions</p>
          <ul aria-label="Versions" className="flex max-h-72 flex-col overflow-y-auto">
            {menu.entries.map((entry) => (
              <li key={entry.versionId} className="group flex items-center gap-1 rounded-md hover:bg-surface-hover">
                <button type="button" className="flex min-w-0 flex-1 items-center gap-2 px-2 py-1.5 text-left outline-none" disabled={menu.busy} onClick={() => menu.select(entry)}>
                  <span className="flex size-4 shrink-0 text-primary">{entry.versionId === active.versionId && <Check className="size-4" aria-label="Open" />}</span>
                  <span className="flex min-w-0 flex-col">
                    <VersionName entry={entry} />
                    {entry.range !== undefined && <span className="text-xs text-fg-subtle">{range_label(entry.range)}</span>}
                  </span>
                </button>
                <Button variant="ghost" size="icon-xs" aria-label={`Rename ${entry.name}`} disabled={menu.busy} onClick={() => menu.setRenaming(entry)}>
                  <Pencil />
                </Button>
                {!entry.isDefault && (
                  <Button variant="ghost" size="icon-xs" aria-label={SET_DEFAULT_LONG} disabled={menu.busy} onClick={() => menu.setDefault(entry)}>
                    <Star />
                  </Button>
                )}
                {entry.versionId !== 'main' && (
                  <Button variant="ghost" size="icon-xs" aria-label={`Delete ${entry.name}`} disabled={menu.busy} onClick={() => menu.setDeleting(entry)}>
                    <Trash2 />
                  </Button>
                )}
              </li>
            ))}
          </ul>
          <div className="mt-1.5 flex flex-col border-t border-line pt-1.5">
            <ActionRow icon={<Plus />} title="New version" detail="Clean from the recording" disabled={menu.busy || !menu.canAdd} onClick={menu.newBlank} />
            <ActionRow icon={<Copy />} title={`Duplicate ${active.name}`} disabled={menu.busy || !menu.canAdd} onClick={() => menu.duplicate(active, 'Version duplicated')} />
            <ActionRow icon={<Scissors />} title="Create clip…" detail="From the selection or highlighted words" disabled={menu.busy || !menu.canAdd} onClick={menu.createClip} />
            {!menu.canAdd && <p className="px-2 py-1.5 text-xs text-fg-subtle">{LIMIT_NOTE}</p>}
          </div>
        </PopoverContent>
      </Popover>
      <VersionDialogs menu={menu} />
    </>
  );
}
