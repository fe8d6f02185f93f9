import type { ReactNode } from 'react';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../common/ui/dialog';

export const VOICEOVER_TITLE = 'AI voiceover';
export const VOICEOVER_TEXT = "Turn a script or this video's transcript into narration, one clip per sentence.";

export interface VoiceoverDialogProps {
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
  /** Surrounds the panel: the editor's sign-in gate and load-error boundary. */
  readonly gate?: ((content: ReactNode) => ReactNode) | undefined;
  /** The voiceover panel, drawn only while the dialog is open. */
  readonly children: ReactNode;
}

/** The frame of the editor's AI voiceover: its title and purpose, with the panel inside the gate when one is given. */
export function VoiceoverDialog({ open, onOpenChange, gate, children }: VoiceoverDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      {open && (
        <DialogContent closeLabel="Close" className="max-h-[calc(100vh-64px)] w-160 overflow-y-auto" data-dialog="voiceover">
          <DialogHeader>
            <DialogTitle>{VOICEOVER_TITLE}</DialogTitle>
            <DialogDescription>{VOICEOVER_TEXT}</DialogDescription>
          </DialogHeader>
          {gate === undefined ? children : gate(children)}
        </DialogContent>
      )}
    </Dialog>
  );
}
