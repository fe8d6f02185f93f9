import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { DELETE_BODY } from './version_menu_texts';

/** "Delete {name}?": only that version goes. */
export function DeleteVersionDialog({
  name,
  busy,
  onDelete,
  onClose,
}: {
  readonly name: string;
  readonly busy: boolean;
  readonly onDelete: () => void;
  readonly onClose: () => void;
}) {
  return (
    <Dialog open onOpenChange={(open) => !open && !busy && onClose()}>
      <DialogContent role="alertdialog">
        <DialogHeader>
          <DialogTitle>Delete {name}?</DialogTitle>
          <DialogDescription>{DELETE_BODY}</DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <Button onClick={onClose} disabled={busy}>
            Cancel
          </Button>
          <Button variant="danger" onClick={onDelete} disabled={busy}>
            Delete version
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
