import { useState } from 'react';
import { error_text } from '../common/error_text';
import { NameDialog } from '../common/name_dialog';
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
  const [busy, setBusy] = useState(false);
  const { body, limit } = TEXTS[target.kind];

  const submit = (wanted: string) => {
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

  return <NameDialog title={`Rename ${target.kind}`} description={body} label="Name" name={target.title} maxLength={limit} busy={busy} onSubmit={submit} onClose={onClose} />;
}
