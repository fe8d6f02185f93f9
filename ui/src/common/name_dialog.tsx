import { type FormEvent, useState } from 'react';
import { Button } from './ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from './ui/dialog';
import { Field, Input } from './ui/field';

export interface NameDialogProps {
  readonly title: string;
  readonly description: string;
  readonly label: string;
  readonly name: string;
  readonly maxLength: number;
  /** While true the buttons are disabled and the dialog cannot be closed. */
  readonly busy: boolean;
  /** The trimmed name; blank when the field was submitted empty with the Enter key. */
  readonly onSubmit: (name: string) => void;
  readonly onClose: () => void;
  /** The submit button's word; "Rename" unless given. */
  readonly submitLabel?: string | undefined;
}

/** A dialog that asks for one name, starting from the current one, all selected. */
export function NameDialog({ title, description, label, name, maxLength, busy, onSubmit, onClose, submitLabel = 'Rename' }: NameDialogProps) {
  const [text, setText] = useState(name);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit(text.trim());
  };
  return (
    <Dialog open onOpenChange={(open) => !open && !busy && onClose()}>
      <DialogContent closeLabel="Close">
        <form onSubmit={submit} className="flex flex-col gap-5">
          <DialogHeader>
            <DialogTitle>{title}</DialogTitle>
            <DialogDescription>{description}</DialogDescription>
          </DialogHeader>
          <Field label={label}>
            <Input value={text} maxLength={maxLength} autoFocus onFocus={(event) => event.currentTarget.select()} onChange={(event) => setText(event.target.value)} />
          </Field>
          <DialogFooter>
            <Button onClick={onClose} disabled={busy}>
              Cancel
            </Button>
            <Button type="submit" variant="primary" disabled={busy || text.trim() === ''}>
              {submitLabel}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
