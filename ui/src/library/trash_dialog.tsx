import { useState } from 'react';
import { error_text } from '../common/error_text';
import { Button } from '../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../common/ui/dialog';
import { Spinner } from '../common/ui/spinner';
import { toast } from '../common/ui/toast';

export interface TrashTarget {
  readonly title: string;
  readonly body: string;
  readonly trash: () => Promise<unknown>;
}

/** The confirmation before an item goes to the Trash; it cannot be closed while the move runs. */
export function TrashDialog({ target, onClose, onTrashed }: { readonly target: TrashTarget; readonly onClose: () => void; readonly onTrashed: () => void }) {
  const [busy, setBusy] = useState(false);
  const confirm = () => {
    setBusy(true);
    target.trash().then(
      () => {
        toast.success('Moved to the Trash');
        onTrashed();
        onClose();
      },
      (error: unknown) => {
        setBusy(false);
        toast.error(error_text(error));
      },
    );
  };
  return (
    <Dialog open onOpenChange={(open) => !open && !busy && onClose()}>
      <DialogContent role="alertdialog" onEscapeKeyDown={(event) => busy && event.preventDefault()} onPointerDownOutside={(event) => event.preventDefault()}>
        <DialogHeader>
          <DialogTitle>Move “{target.title}” to the Trash?</DialogTitle>
          <DialogDescription className="whitespace-pre-line">{target.body}</DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <Button onClick={onClose} disabled={busy}>
            Cancel
          </Button>
          <Button variant="danger" onClick={confirm} disabled={busy}>
            {busy && <Spinner size="sm" />}
            Move to Trash
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
