import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { deleteTrackBody, deleteTrackTitle } from './timeline_texts';

export interface DeleteTrackDialogProps {
  /** The track to delete with its item count, or null when the dialog is closed. */
  readonly track: { readonly name: string; readonly itemCount: number } | null;
  readonly onCancel: () => void;
  readonly onDelete: () => void;
}

/** Asks before an overlay track and its items are deleted. */
export function DeleteTrackDialog({ track, onCancel, onDelete }: DeleteTrackDialogProps) {
  return (
    <Dialog open={track !== null} onOpenChange={(open) => !open && onCancel()}>
      {track !== null && (
        <DialogContent>
          <DialogHeader>
            <DialogTitle>{deleteTrackTitle(track.name)}</DialogTitle>
            <DialogDescription>{deleteTrackBody(track.itemCount)}</DialogDescription>
          </DialogHeader>
          <DialogFooter>
            <Button onClick={onCancel}>Cancel</Button>
            <Button variant="danger" onClick={onDelete}>
              Delete track
            </Button>
          </DialogFooter>
        </DialogContent>
      )}
    </Dialog>
  );
}
