import { Check, Circle, LoaderCircle } from 'lucide-react';
import { Button } from '../../../common/ui/button';
import { cn } from '../../../common/ui/cn';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../../common/ui/dialog';
import { PUBLISH_STEPS, PUBLISH_READY } from './publish_run';
import type { PublishModel } from './use_publish';

export const PUBLISH_DIRECT_NOTE = 'Rendering happens in this browser, frame by frame. Keep this tab open. Your original source layers stay available in the editor.';
export const PUBLISH_REALTIME_NOTE = 'Rendering happens in this browser in real time, as the edit plays. Keep this tab open. Your original source layers stay available in the editor.';

export function publish_label(current: boolean): string {
  return current ? 'Update published video' : 'Publish latest';
}

export interface PublishDialogProps {
  readonly model: PublishModel;
  readonly title: string;
  readonly lengthMs: number;
  readonly current: boolean;
  readonly lastError: string | null;
  readonly onClose: () => void;
}

/** Renders the edit's published video: the steps, their progress, and why the last attempt failed. */
export function PublishDialog({ model, title, lengthMs, current, lastError, onClose }: PublishDialogProps) {
  const { phase, support } = model;
  const working = phase.kind === 'working';
  const activeStep = phase.kind === 'working' ? phase.step : phase.kind === 'published' ? PUBLISH_STEPS.length : -1;
  const close = (open: boolean) => {
    if (!open && !working) onClose();
  };
  return (
    <Dialog open onOpenChange={close}>
      <DialogContent className="w-120" data-publish-dialog closeLabel={working ? undefined : 'Close'} onEscapeKeyDown={(event) => working && event.preventDefault()} onPointerDownOutside={(event) => working && event.preventDefault()}>
        <DialogHeader>
          <DialogTitle>{publish_label(current)}</DialogTitle>
          <DialogDescription>{support.webCodecs ? PUBLISH_DIRECT_NOTE : PUBLISH_REALTIME_NOTE}</DialogDescription>
        </DialogHeader>
        <div className="flex items-center justify-between gap-3 rounded-lg border border-line bg-surface-sunken/40 px-4 py-3">
          <span className="min-w-0 truncate text-sm font-medium text-fg">{title}</span>
          <span className="shrink-0 text-sm text-fg-subtle tabular-nums">{(lengthMs / 1000).toFixed(1)} s</span>
        </div>
        <ol className="flex flex-col gap-2.5" data-publish-steps>
          {PUBLISH_STEPS.map((step, index) => {
            const done = index < activeStep;
            const running = index === activeStep && working;
            return (
              <li key={step} className="flex items-center gap-3" data-step-state={done ? 'done' : running ? 'running' : 'waiting'}>
                <span className={cn('flex size-5 shrink-0 items-center justify-center rounded-full [&_svg]:size-3.5', done ? 'bg-primary text-primary-fg' : running ? 'bg-primary-soft text-primary' : 'bg-surface-sunken text-fg-faint')}>
                  {done ? <Check /> : running ? <LoaderCircle className="animate-spin" /> : <Circle />}
                </span>
                <span className={cn('flex-1 text-sm', done || running ? 'text-fg' : 'text-fg-subtle')}>{step}</span>
                {running && index === 1 && phase.kind === 'working' && <span className="text-xs text-fg-muted tabular-nums">{Math.round(phase.progress * 100)}%</span>}
              </li>
            );
          })}
        </ol>
        {!support.supported && support.reason !== null && <p className="rounded-md bg-danger-soft px-3 py-2 text-xs text-danger-soft-fg">{support.reason}</p>}
        {phase.kind === 'published' && (
          <p className="rounded-md bg-success-soft px-3 py-2 text-sm font-medium text-success-soft-fg" data-publish-done>
            {PUBLISH_READY}
          </p>
        )}
        {phase.kind === 'failed' ? (
          <p className="rounded-md bg-danger-soft px-3 py-2 text-xs text-danger-soft-fg" data-publish-failed>
            {phase.message}
          </p>
        ) : (
          phase.kind === 'idle' && lastError !== null && <p className="text-xs text-fg-subtle">Last attempt: {lastError}</p>
        )}
        <DialogFooter>
          {working ? (
            <Button onClick={model.cancel}>Cancel</Button>
          ) : (
            <Button onClick={onClose}>{phase.kind === 'published' ? 'Done' : 'Close'}</Button>
          )}
          {phase.kind !== 'published' && (
            <Button variant="primary" disabled={working || !support.supported} onClick={() => void model.start()} data-publish-start>
              {publish_label(current)}
            </Button>
          )}
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
