import { ChevronDown, Copy, Pencil, Settings2 } from 'lucide-react';
import { Button } from '../../common/ui/button';
import { Menu, MenuContent, MenuItem, MenuLabel, MenuSeparator, MenuTrigger } from '../../common/ui/menu';
import { Spinner } from '../../common/ui/spinner';
import { type VersionsMenuHost, useVersionsMenu } from './use_versions_menu';
import { VersionIcon, VersionName } from './version_badges';
import { VersionDialogs } from './version_dialogs';
import { LIMIT_NOTE, menu_entry_detail, VERSIONS_TITLE } from './version_menu_texts';

/** The editor header's drop-down of the recording's edits, with the "Manage versions" dialog. */
export function VersionsMenu(host: VersionsMenuHost) {
  const menu = useVersionsMenu(host);
  const active = menu.active;
  if (active === undefined) return null;
  const activeId = active.versionId;
  return (
    <>
      <Menu open={menu.open} onOpenChange={menu.setOpen}>
        <MenuTrigger asChild>
          <Button variant="ghost" size="sm" title={VERSIONS_TITLE} aria-label={VERSIONS_TITLE} className="max-w-56">
            {menu.busy ? <Spinner size="sm" /> : <VersionIcon entry={active} />}
            <span className="truncate">{active.name}</span>
            <ChevronDown className="text-fg-subtle" />
          </Button>
        </MenuTrigger>
        <MenuContent label="Versions" align="start" className="w-72">
          <MenuLabel>Versions</MenuLabel>
          <div className="max-h-72 overflow-y-auto">
            {menu.entries.map((entry) => (
              <MenuItem key={entry.versionId} icon={<VersionIcon entry={entry} />} disabled={menu.busy} onSelect={() => menu.select(entry)}>
                <span className="flex min-w-0 flex-col">
                  <VersionName entry={entry} />
                  <span className="text-xs text-fg-subtle">{menu_entry_detail(entry, activeId)}</span>
                </span>
              </MenuItem>
            ))}
          </div>
          <MenuSeparator />
          <MenuItem icon={<Copy />} disabled={menu.busy || !menu.canAdd} onSelect={() => menu.duplicate(active, 'Version made')}>
            New version from {active.name}
          </MenuItem>
          <MenuItem icon={<Pencil />} disabled={menu.busy} onSelect={() => menu.setRenaming(active)}>
            Rename version
          </MenuItem>
          <MenuItem icon={<Settings2 />} disabled={menu.busy} onSelect={() => menu.setManaging(true)}>
            Manage versions…
          </MenuItem>
          {!menu.canAdd && <p className="px-2 py-1.5 text-xs text-fg-subtle">{LIMIT_NOTE}</p>}
        </MenuContent>
      </Menu>
      <VersionDialogs menu={menu} />
    </>
  );
}
