import { useEffect, useState } from 'react';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input } from '../../common/ui/field';
import { toast } from '../../common/ui/toast';
import type { TemplateLook } from '../../edit_model/look/look_template';
import { SAVE_FAILED, SAVE_LOOK_TITLE, saved_look_line, type TemplateCalls, TEMPLATE_NAME_CHARS, template_name, template_saved_text } from './look_templates';

export interface SaveLookDialogProps {
  readonly open: boolean;
  readonly onClose: () => void;
  readonly calls: TemplateCalls;
  /** The open edit's look, read once its unsaved changes are flushed. */
  readonly look: () => Promise<TemplateLook>;
}

/** Saves the open version's look as a template of the account: no video, words or times. */
export function SaveLookDialog({ open, onClose, calls, look }: SaveLookDialogProps) {
  return <Dialog open={open} onOpenChange={(next) => !next && onClose()}>{open && <SaveLook onClose={onClose} calls={calls} look={look} />}</Dialog>;
}

function SaveLook({ onClose, calls, look }: Omit<SaveLookDialogProps, 'open'>) {
  const [name, setName] = useState('');
  const [saving, setSaving] = useState(false);
  const [line, setLine] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    look().then(
      (value) => live && setLine(saved_look_line(value)),
      () => undefined,
    );
    return () => {
      live = false;
    };
    // The look is read once as the dialog opens; the edit cannot change behind a modal dialog.
  }, []);
  const wanted = template_name(name);
  const save = async () => {
    setSaving(true);
    try {
      await calls.save(wanted, await look());
      toast.success(template_saved_text(wanted));
      onClose();
    } catch (error) {
      toast.error(SAVE_FAILED, { description: error_text(error, '') || undefined });
    } finally {
      setSaving(false);
    }
  };
  return (
    <DialogContent data-save-look-dialog="">
      <DialogHeader>
        <DialogTitle>{SAVE_LOOK_TITLE}</DialogTitle>
        <DialogDescription>
          The look of this version is saved in your Vantorix library with a one-line summary, so any other recording can be made in it. No video, words or times are saved.
        </DialogDescription>
      </DialogHeader>
      <div className="flex flex-col gap-3">
        <p className="rounded-md border border-line bg-surface-sunken px-3 py-2 text-xs text-fg-muted" data-look-line="">
          {line ?? 'Reading the look…'}
        </p>
        <Field label="Template name">
          <Input value={name} maxLength={TEMPLATE_NAME_CHARS} placeholder="Bold captions" onChange={(event) => setName(event.target.value)} />
        </Field>
      </div>
      <DialogFooter>
        <Button variant="ghost" onClick={onClose} disabled={saving}>
          Cancel
        </Button>
        <Button variant="primary" onClick={() => void save()} disabled={saving || wanted === ''}>
          Save template
        </Button>
      </DialogFooter>
    </DialogContent>
  );
}
