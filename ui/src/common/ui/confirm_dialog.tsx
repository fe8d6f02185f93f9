import { Button } from './button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from './dialog';

export interface Confirmation {
  readonly text: string;
  readonly confirm: string;
  readonly run: () => void;
}

/** Asks before a destructive action; declining does nothing. */
export function ConfirmDialog({ confirmation, onClose }: { readonly confirmation: Confirmation; readonly onClose: () => void }) {
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>{confirmation.confirm}</DialogTitle>
          <DialogDescription>{confirmation.text}</DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <Button variant="outline" onClick={onClose}>
            Cancel
          </Button>
          <Button
            variant="danger"
            onClick={() => {
              onClose();
              confirmation.run();
            }}
          >
            {confirmation.confirm}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
