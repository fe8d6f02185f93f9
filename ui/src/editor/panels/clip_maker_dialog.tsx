import { useEffect, useState } from 'react';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input } from '../../common/ui/field';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { check_clip_fields, clip_name, MAX_CLIP_NAME_CHARS } from './clip_proposal';

export interface ClipRequest extends TimeRange {
  readonly name: string | null;
}

export interface ClipMakerDialogProps {
  /** The stretch to start from, or null while closed. */
  readonly proposal: TimeRange | null;
  readonly durationMs: number;
  readonly onClose: () => void;
  /** Makes the clip; rejects with the sentence to show. */
  readonly onCreate: (request: ClipRequest) => Promise<void>;
}

const seconds = (ms: number) => (ms / 1000).toFixed(1);

/** "Create clip": a new version that plays only a stretch of the recording. */
export function ClipMakerDialog({ proposal, durationMs, onClose, onCreate }: ClipMakerDialogProps) {
  const [name, setName] = useState('');
  const [start, setStart] = useState('');
  const [end, setEnd] = useState('');
  const [creating, setCreating] = useState(false);
  useEffect(() => {
    if (proposal === null) return;
    setName('');
    setStart(seconds(proposal.startMs));
    setEnd(seconds(proposal.endMs));
  }, [proposal]);
  const check = check_clip_fields(start, end, durationMs);
  const create = async () => {
    if (!check.valid) return;
    setCreating(true);
    try {
      await onCreate({ name: clip_name(name), startMs: check.startMs, endMs: check.endMs });
      onClose();
    } catch {
      // The creation showed its sentence; the dialog stays open for another try.
    } finally {
      setCreating(false);
    }
  };
  return (
    <Dialog open={proposal !== null} onOpenChange={(open) => !open && !creating && onClose()}>
      {proposal !== null && (
        <DialogContent>
          <DialogHeader>
            <DialogTitle>Create clip</DialogTitle>
            <DialogDescription>A new version that plays only this stretch, with the look of the open version. The media is not copied.</DialogDescription>
          </DialogHeader>
          <Field label="Name">
            <Input value={name} maxLength={MAX_CLIP_NAME_CHARS} placeholder="Clip" onChange={(event) => setName(event.target.value)} />
          </Field>
          <div className="grid grid-cols-2 gap-3">
            <Field label="Starts at (seconds)">
              <Input type="number" step={0.1} value={start} onChange={(event) => setStart(event.target.value)} />
            </Field>
            <Field label="Ends at (seconds)">
              <Input type="number" step={0.1} value={end} onChange={(event) => setEnd(event.target.value)} />
            </Field>
          </div>
          <p className={check.valid ? 'text-xs text-fg-subtle' : 'text-xs text-danger'}>{check.hint}</p>
          <DialogFooter>
            <Button onClick={onClose} disabled={creating}>
              Cancel
            </Button>
            <Button variant="primary" disabled={!check.valid || creating} onClick={() => void create()}>
              Create clip
            </Button>
          </DialogFooter>
        </DialogContent>
      )}
    </Dialog>
  );
}
