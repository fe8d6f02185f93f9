import { type FormEvent, useState } from 'react';
import { error_text } from '../common/error_text';
import { Button } from '../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../common/ui/dialog';
import { Field, Input } from '../common/ui/field';
import { toast } from '../common/ui/toast';

export const RENAME_FAILED = 'Could not rename it';

export interface RenameTarget {
  readonly kind: 'recording' | 'screenshot';
  readonly title: string;
  readonly rename: (title: string) => Promise<unknown>;
}

const TEXTS = {
  recording: { body: 'The new name is used in the editor, exports and when you share.', limit: 200 },
  screenshot: { body: 'The file in your Screenshots folder is renamed too.', limit: 120 },
} as const;

/** "Rename recording" or "Rename screenshot": an empty or unchanged name just closes it. */
export function RenameDialog({ target, onClose, onRenamed }: { readonly target: RenameTarget; readonly onClose: () => void; readonly onRenamed: () => void }) {
  const [name, setName] = useState(target.title);
  const [busy, setBusy] = useState(false);
  const { body, limit } = TEXTS[target.kind];

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const wanted = name.trim();
    if (wanted === '' || wanted === target.title) {
      onClose();
      return;
    }
    setBusy(true);
    target.rename(wanted).then(
      () => {
        toast.success('Renamed');
        onRenamed();
        onClose();
      },
      (error: unknown) => {
        setBusy(false);
        toast.error(error_text(error, RENAME_FAILED));
      },
    );
  };

  return (
    <Dialog open onOpenChange={(open) => !open && !busy && onClose()}>
      <DialogContent closeLabel="Close">
        <form onSubmit={submit} className="flex flex-col gap-5">
          <DialogHeader>
            <DialogTitle>Rename {target.kind}</DialogTitle>
            <DialogDescription>{body}</DialogDescription>
          </DialogHeader>
          <Field label="Name">
            <Input value={name} maxLength={limit} autoFocus onFocus={(event) => event.currentTarget.select()} onChange={(event) => setName(event.target.value)} />
          </Field>
          <DialogFooter>
            <Button onClick={onClose} disabled={busy}>
              Cancel
            </Button>
            <Button type="submit" variant="primary" disabled={busy || name.trim() === ''}>
              Rename
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
