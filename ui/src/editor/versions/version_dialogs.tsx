import { DeleteVersionDialog } from './delete_version_dialog';
import { ManageVersionsDialog } from './manage_versions_dialog';
import { RenameVersionDialog } from './rename_version_dialog';
import type { VersionsMenuState } from './use_versions_menu';

/** The dialogs that both forms of the menu open. */
export function VersionDialogs({ menu }: { readonly menu: VersionsMenuState }) {
  return (
    <>
      {menu.managing && <ManageVersionsDialog menu={menu} />}
      {menu.renaming !== null && (
        <RenameVersionDialog
          name={menu.renaming.name}
          busy={menu.busy}
          onRename={(name) => menu.renaming !== null && menu.rename(menu.renaming, name)}
          onClose={() => menu.setRenaming(null)}
        />
      )}
      {menu.deleting !== null && (
        <DeleteVersionDialog
          name={menu.deleting.name}
          busy={menu.busy}
          onDelete={() => menu.deleting !== null && menu.remove(menu.deleting)}
          onClose={() => menu.setDeleting(null)}
        />
      )}
    </>
  );
}
