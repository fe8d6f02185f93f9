import { NameDialog } from '../../common/name_dialog';
import { MAX_VERSION_NAME, RENAME_BODY } from './version_menu_texts';

/** "Rename version": the new name goes to `onRename`, which closes the dialog when it is done. */
export function RenameVersionDialog({
  name,
  busy,
  onRename,
  onClose,
}: {
  readonly name: string;
  readonly busy: boolean;
  readonly onRename: (name: string) => void;
  readonly onClose: () => void;
}) {
  return <NameDialog title="Rename version" description={RENAME_BODY} label="Version name" name={name} maxLength={MAX_VERSION_NAME} busy={busy} onSubmit={(text) => text !== '' && onRename(text)} onClose={onClose} />;
}
