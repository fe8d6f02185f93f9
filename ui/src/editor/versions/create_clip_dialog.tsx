import { type FormEvent, useState } from 'react';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input } from '../../common/ui/field';
import { toast } from '../../common/ui/toast';
import { type ClipProposal, clip_fields_line, read_clip_fields, seconds_text } from './clip_dialog_model';
import { MAX_VERSION_NAME } from './version_menu_texts';
import type { VersionsAdapter } from './versions_adapter';

const CLIP_BODY = 'A new version that plays only this stretch, with the look of the open version. The media is not copied.';
const CLIP_FAILED = 'The clip could not be made';

/** "Create clip": a stretch of the recording, named, made into a clip of the open edit. */
export function CreateClipDialog({
  proposal,
  adapter,
  durationMs,
  flush,
  onClose,
}: {
  readonly proposal: ClipProposal;
  readonly adapter: VersionsAdapter;
  readonly durationMs: number;
  readonly flush: () => Promise<void>;
  readonly onClose: () => void;
}) {
  const [name, setName] = useState(proposal.name ?? '');
  const [start, setStart] = useState(seconds_text(proposal.startMs));
  const [end, setEnd] = useState(seconds_text(proposal.endMs));
  const [busy, setBusy] = useState(false);
  const fields = read_clip_fields(start, end, durationMs);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!fields.valid || busy) return;
    setBusy(true);
    try {
      await flush();
      const trimmed = name.trim();
      const [id] = await adapter.createClips(
        [{ startMs: fields.startMs, endMs: Math.min(fields.endMs, durationMs), name: trimmed, source: proposal.source }],
        adapter.activeVersionId,
      );
      toast.success(`${trimmed === '' ? 'Clip' : trimmed} made`);
      onClose();
      if (id !== undefined) adapter.select(id);
    } catch (error) {
      setBusy(false);
      toast.error(error_text(error, CLIP_FAILED));
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && !busy && onClose()}>
      <DialogContent closeLabel="Close">
        <form onSubmit={(event) => void submit(event)} className="flex flex-col gap-5">
          <DialogHeader>
            <DialogTitle>Create clip</DialogTitle>
            <DialogDescription>{CLIP_BODY}</DialogDescription>
          </DialogHeader>
          <Field label="Name">
            <Input value={name} maxLength={MAX_VERSION_NAME} placeholder="Clip" autoFocus onChange={(event) => setName(event.target.value)} />
          </Field>
          <div className="grid grid-cols-2 gap-3">
            <Field label="Starts at (seconds)">
              <Input inputMode="decimal" value={start} onChange={(event) => setStart(event.target.value)} />
            </Field>
            <Field label="Ends at (seconds)">
              <Input inputMode="decimal" value={end} onChange={(event) => setEnd(event.target.value)} />
            </Field>
          </div>
          <p className={fields.valid ? 'text-xs text-fg-subtle' : 'text-xs text-danger'}>{clip_fields_line(fields, durationMs)}</p>
          <DialogFooter>
            <Button onClick={onClose} disabled={busy}>
              Cancel
            </Button>
            <Button type="submit" variant="primary" disabled={busy || !fields.valid}>
              Create clip
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
