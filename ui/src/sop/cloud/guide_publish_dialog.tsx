import { AlertTriangle, CircleX } from 'lucide-react';
import { useState } from 'react';
import type { GuideFinding } from '../../common/guide/guide_checks';
import { is_record } from '../../common/guide/capture_event';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Textarea } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { CHANGE_NOTE_MAX, type GuideCloudStatus, PUBLISH_FAILED, publish_failure_text, publish_title } from './guide_cloud_model';
import type { FailureText, GuideCloudOps } from './guide_cloud_ops';

export interface GuidePublishDialogProps {
  readonly status: GuideCloudStatus;
  readonly findings: readonly GuideFinding[];
  readonly ops: Pick<GuideCloudOps, 'publish'>;
  readonly failureText: FailureText;
  readonly flush: () => Promise<void>;
  readonly getRevision: () => number;
  readonly onPublished?: () => void;
  readonly onClose: () => void;
}

/** Publishing a new version of the guide: its checks, a change note, and the version viewers see from then on. */
export function GuidePublishDialog(props: GuidePublishDialogProps) {
  const [note, setNote] = useState('');
  const [publishing, setPublishing] = useState(false);
  const blocked = props.findings.some((finding) => finding.level === 'error');
  const publish = async () => {
    setPublishing(true);
    try {
      await props.flush();
      const reply = await props.ops.publish(note.trim(), props.getRevision());
      const version = is_record(reply) && typeof reply.version === 'number' ? reply.version : (props.status.publishedVersion ?? 0) + 1;
      toast.success(`Published v${version}`);
      setNote('');
      props.onPublished?.();
      props.onClose();
    } catch (error) {
      toast.error(publish_failure_text(props.failureText(error, PUBLISH_FAILED)));
    } finally {
      setPublishing(false);
    }
  };
  return (
    <Dialog open onOpenChange={(open) => !open && !publishing && props.onClose()}>
      <DialogContent className="max-w-lg" data-guide-publish>
        <DialogHeader>
          <DialogTitle>{publish_title(props.status)}</DialogTitle>
          <DialogDescription>
            {props.status.access === 'private'
              ? 'Publishing saves a version you can go back to. The guide stays private until you share it.'
              : 'People with the link see this version from now on.'}
          </DialogDescription>
        </DialogHeader>
        {props.findings.length > 0 && (
          <ul className="flex flex-col gap-1.5" aria-label="Checks">
            {props.findings.map((finding, i) => (
              <li
                key={`${finding.message}-${i}`}
                data-level={finding.level}
                className={cn('flex items-start gap-2 rounded-md px-3 py-1.5 text-sm', finding.level === 'error' ? 'bg-danger-soft text-danger-soft-fg' : 'bg-warning-soft text-warning-soft-fg')}
              >
                {finding.level === 'error' ? <CircleX className="mt-0.5 size-4 shrink-0" /> : <AlertTriangle className="mt-0.5 size-4 shrink-0" />}
                {finding.message}
              </li>
            ))}
          </ul>
        )}
        <Textarea
          aria-label="Change note"
          rows={3}
          maxLength={CHANGE_NOTE_MAX}
          placeholder="What changed? (optional)"
          value={note}
          onChange={(event) => setNote(event.target.value.slice(0, CHANGE_NOTE_MAX))}
        />
        <DialogFooter>
          <Button variant="ghost" disabled={publishing} onClick={props.onClose}>
            Cancel
          </Button>
          <Button variant="primary" disabled={publishing || blocked} onClick={() => void publish()}>
            {publishing && <Spinner size="sm" />} Publish
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
