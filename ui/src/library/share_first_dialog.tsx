import { Button } from '../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../common/ui/dialog';
import { PLACES } from '../common/platform_names';

/** What the user wanted to do with a video that is not on the web application yet. */
export type SharePurpose = 'share it' | 'add it to a client workspace' | 'request a review';

export interface ShareFirstProps {
  readonly title: string;
  readonly purpose: SharePurpose;
  readonly signedIn: boolean;
  readonly canOpen: boolean;
  readonly onOpen: () => void;
  readonly onSignIn: () => void;
  readonly onClose: () => void;
}

/** Asks to share a video from its editor first, or to sign in first. */
export function ShareFirstDialog({ title, purpose, signedIn, canOpen, onOpen, onSignIn, onClose }: ShareFirstProps) {
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent closeLabel="Close">
        <DialogHeader>
          <DialogTitle>{signedIn ? 'Share it to Vantorix first' : 'Sign in to Vantorix'}</DialogTitle>
          <DialogDescription>
            {signedIn
              ? `“${title}” is only on ${PLACES.this_computer}. To ${purpose}, open it and choose Share in the editor's toolbar; it uploads to Vantorix and stays editable here.`
              : `Sign in to ${purpose}. Everything on ${PLACES.this_computer} keeps working without an account.`}
          </DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <Button onClick={onClose}>Not now</Button>
          {signedIn ? (
            <Button
              variant="primary"
              disabled={!canOpen}
              onClick={() => {
                onClose();
                onOpen();
              }}
            >
              Open to share
            </Button>
          ) : (
            <Button
              variant="primary"
              onClick={() => {
                onClose();
                onSignIn();
              }}
            >
              Sign in
            </Button>
          )}
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
