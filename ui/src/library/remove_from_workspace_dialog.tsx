import { useState } from 'react';
import { backend_error_text } from '../common/error_text';
import { Button } from '../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../common/ui/dialog';
import { Spinner } from '../common/ui/spinner';
import { toast } from '../common/ui/toast';

/** A video to take out of a client workspace, and the call that does it. */
export interface WorkspaceRemoval {
  readonly title: string;
  readonly workspaceName: string;
  readonly remove: () => Promise<void>;
}

const REMOVE_FAILED = "That didn't work. Try again.";

/** Asks before a video leaves a client workspace; the call runs once, and a failure keeps the dialog for another try. */
export function RemoveFromWorkspaceDialog({ removal, onClose }: { readonly removal: WorkspaceRemoval; readonly onClose: () => void }) {
  const [busy, setBusy] = useState(false);
  const remove = async () => {
    setBusy(true);
    try {
      await removal.remove();
      toast.success(`Removed from ${removal.workspaceName}`);
      onClose();
    } catch (error) {
      toast.error(backend_error_text(error, REMOVE_FAILED));
      setBusy(false);
    }
  };
  return (
    <Dialog open onOpenChange={(open) => !open && !busy && onClose()}>
      <DialogContent closeLabel={busy ? undefined : 'Close'} data-remove-from-workspace>
        <DialogHeader>
          <DialogTitle>Remove from {removal.workspaceName}?</DialogTitle>
          <DialogDescription>
            “{removal.title}” leaves the client workspace, and its members can no longer see it there. The video stays in your library.
          </DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <Button disabled={busy} onClick={onClose}>
            Cancel
          </Button>
          <Button variant="danger" disabled={busy} onClick={() => void remove()}>
            {busy && <Spinner size="sm" className="text-primary-fg" />}
            Remove
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
