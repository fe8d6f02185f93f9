import { useEffect, useState } from 'react';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Spinner } from '../../common/ui/spinner';
import type { TemplateEntry } from '../../edit_model/look/template_entry';
import { APPLY_TEMPLATE_TITLE, LOAD_FAILED, NO_TEMPLATES, type TemplateCalls, template_line } from './look_templates';

export interface ApplyTemplateDialogProps {
  readonly open: boolean;
  readonly onClose: () => void;
  readonly calls: TemplateCalls;
  /** Makes the version; settles once it is made or has failed (and said so). */
  readonly onApply: (templateId: string) => Promise<void>;
}

type Listing = { readonly phase: 'loading' } | { readonly phase: 'failed'; readonly reason: string } | { readonly phase: 'ready'; readonly templates: readonly TemplateEntry[] };

/** The account's templates, each applied as a new version from Main. */
export function ApplyTemplateDialog({ open, onClose, calls, onApply }: ApplyTemplateDialogProps) {
  return (
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      {open && <TemplateList calls={calls} onApply={onApply} />}
    </Dialog>
  );
}

function TemplateList({ calls, onApply }: Pick<ApplyTemplateDialogProps, 'calls' | 'onApply'>) {
  const [listing, setListing] = useState<Listing>({ phase: 'loading' });
  const [applying, setApplying] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    calls.list().then(
      (templates) => live && setListing({ phase: 'ready', templates }),
      (error: unknown) => live && setListing({ phase: 'failed', reason: error_text(error, '') }),
    );
    return () => {
      live = false;
    };
  }, [calls]);
  const apply = async (id: string) => {
    setApplying(id);
    try {
      await onApply(id);
    } finally {
      setApplying(null);
    }
  };
  return (
    <DialogContent className="w-130" closeLabel="Close" data-apply-template-dialog="">
      <DialogHeader>
        <DialogTitle>{APPLY_TEMPLATE_TITLE}</DialogTitle>
        <DialogDescription>Makes a new version from Main in the template's look. The original stays as it is.</DialogDescription>
      </DialogHeader>
      {listing.phase === 'loading' ? (
        <div className="flex items-center gap-2 text-fg-subtle">
          <Spinner size="sm" label="Loading templates…" />
          Loading templates…
        </div>
      ) : listing.phase === 'failed' ? (
        <div className="flex flex-col gap-1" role="alert">
          <p className="font-medium text-danger">{LOAD_FAILED}</p>
          {listing.reason !== '' && <p className="text-fg-subtle">{listing.reason}</p>}
        </div>
      ) : listing.templates.length === 0 ? (
        <p className="text-fg-subtle">{NO_TEMPLATES}</p>
      ) : (
        <ul className="flex max-h-80 flex-col divide-y divide-line overflow-y-auto rounded-md border border-line">
          {listing.templates.map((entry) => {
            const id = String(entry.templateId);
            return (
              <li key={id} className="flex items-center gap-3 px-3 py-2.5" data-template={id}>
                <div className="flex min-w-0 flex-1 flex-col">
                  <span className="truncate font-medium text-fg">{typeof entry.name === 'string' && entry.name !== '' ? entry.name : 'Template'}</span>
                  <span className="truncate text-xs text-fg-subtle">{template_line(entry)}</span>
                </div>
                <Button size="sm" variant="outline" onClick={() => void apply(id)} disabled={applying !== null}>
                  {applying === id ? 'Applying…' : 'Apply'}
                </Button>
              </li>
            );
          })}
        </ul>
      )}
    </DialogContent>
  );
}
