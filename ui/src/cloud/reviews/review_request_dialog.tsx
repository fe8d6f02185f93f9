import type { ReviewDialogProps } from '../../common/cloud/item_sharing';
import { CloudGate } from '../../common/cloud/cloud_gate';
import { LoadErrorBoundary } from '../../common/cloud/load_error_boundary';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { ReviewComposer } from './review_composer';

/** "Request a review" of one cloud video, from the library's menu. */
export function ReviewRequestDialog({ videoId, title, open, onClose }: ReviewDialogProps) {
  return (
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <DialogContent closeLabel="Close" className="max-h-[calc(100vh-48px)] w-150 overflow-y-auto" data-review-dialog={videoId}>
        <DialogHeader>
          <DialogTitle>Request a review</DialogTitle>
          <DialogDescription>“{title}” on Vantorix: pick teammates to check it first, clients to approve it, or both. Clients need no account.</DialogDescription>
        </DialogHeader>
        {open && (
          <CloudGate reason="to request a review" compact>
            <LoadErrorBoundary what="the reviewers">
              <ReviewComposer videoId={videoId} onDone={onClose} />
            </LoadErrorBoundary>
          </CloudGate>
        )}
      </DialogContent>
    </Dialog>
  );
}
