import { Check, CloudAlert, LoaderCircle } from 'lucide-react';
import { Button } from '../../common/ui/button';
import type { SaveStatus } from './editor_document';

export const SAVE_RETRY = 'Save failed · retry';
export const SAVED = 'Saved';

/** The header's save state: a button that saves now while something is unsaved. */
export function SaveStateButton({ status, onSave }: { readonly status: SaveStatus; readonly onSave: () => void }) {
  if (status === 'dirty' || status === 'error') {
    return (
      <Button size="xs" variant={status === 'error' ? 'danger' : 'secondary'} onClick={onSave} data-save-state={status}>
        {status === 'error' && <CloudAlert />}
        {status === 'error' ? SAVE_RETRY : 'Unsaved changes'}
      </Button>
    );
  }
  return (
    <span className="inline-flex items-center gap-1.5 text-xs text-fg-subtle" data-save-state={status} aria-live="polite">
      {status === 'saving' ? <LoaderCircle className="size-3.5 animate-spin" /> : <Check className="size-3.5" />}
      {status === 'saving' ? 'Saving…' : SAVED}
    </span>
  );
}
