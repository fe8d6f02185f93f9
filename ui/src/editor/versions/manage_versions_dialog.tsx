import { Pencil, Plus, Scissors, Star, Trash2 } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Tooltip } from '../../common/ui/tooltip';
import type { VersionsMenuState } from './use_versions_menu';
import { VersionIcon, VersionName } from './version_badges';
import { LIMIT_NOTE, MANAGE_BODY, MANAGE_TITLE, manage_entry_detail, SET_DEFAULT_LONG } from './version_menu_texts';

/** "Manage versions": every edit with its rename, default and delete buttons. */
export function ManageVersionsDialog({ menu }: { readonly menu: VersionsMenuState }) {
  const activeId = menu.active?.versionId ?? 'main';
  return (
    <Dialog open onOpenChange={(open) => !open && !menu.busy && menu.setManaging(false)}>
      <DialogContent closeLabel="Close" className="w-140">
        <DialogHeader>
          <DialogTitle>{MANAGE_TITLE}</DialogTitle>
          <DialogDescription>{MANAGE_BODY}</DialogDescription>
        </DialogHeader>
        <ul aria-label="Versions" className="flex max-h-96 flex-col divide-y divide-line overflow-y-auto rounded-lg border border-line">
          {menu.entries.map((entry) => (
            <li key={entry.versionId} className="flex items-center gap-3 px-3 py-2.5">
              <button
                type="button"
                className="flex min-w-0 flex-1 items-center gap-3 rounded-md text-left outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:opacity-60"
                disabled={menu.busy}
                onClick={() => menu.select(entry)}
              >
                <span className="flex size-8 shrink-0 items-center justify-center rounded-md bg-surface-sunken text-fg-subtle">
                  <VersionIcon entry={entry} className="size-4" />
                </span>
                <span className="flex min-w-0 flex-col">
                  <VersionName entry={entry} />
                  <span className="text-xs text-fg-subtle">{manage_entry_detail(entry, activeId)}</span>
                </span>
              </button>
              <div className="flex shrink-0 items-center gap-0.5">
                <Tooltip content="Rename version">
                  <Button variant="ghost" size="icon-sm" aria-label={`Rename ${entry.name}`} disabled={menu.busy} onClick={() => menu.setRenaming(entry)}>
                    <Pencil />
                  </Button>
                </Tooltip>
                {!entry.isDefault && (
                  <Tooltip content={SET_DEFAULT_LONG}>
                    <Button variant="ghost" size="icon-sm" aria-label={SET_DEFAULT_LONG} disabled={menu.busy} onClick={() => menu.setDefault(entry)}>
                      <Star />
                    </Button>
                  </Tooltip>
                )}
                {entry.versionId !== 'main' && (
                  <Tooltip content="Delete version">
                    <Button variant="ghost" size="icon-sm" aria-label={`Delete ${entry.name}`} disabled={menu.busy} onClick={() => menu.setDeleting(entry)}>
                      <Trash2 />
                    </Button>
                  </Tooltip>
                )}
              </div>
            </li>
          ))}
        </ul>
        {!menu.canAdd && <p className="text-xs text-fg-subtle">{LIMIT_NOTE}</p>}
        <div className="flex justify-end gap-2">
          <Button disabled={menu.busy || !menu.canAdd} onClick={menu.createClip}>
            <Scissors />
            Create clip…
          </Button>
          <Button variant="primary" disabled={menu.busy || !menu.canAdd} onClick={menu.newBlank}>
            <Plus />
            New clean version
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
