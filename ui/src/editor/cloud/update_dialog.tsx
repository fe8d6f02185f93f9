import { CircleCheck, CircleDot, ExternalLink, GitCompareArrows, RefreshCw, TriangleAlert } from 'lucide-react';
import type { ProjectEntry } from '../../common/project/project_entry';
import { findSyncTarget, type SyncTarget, UNSYNCED_LABEL } from '../../common/project/sync_target';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Spinner } from '../../common/ui/spinner';
import { Tooltip } from '../../common/ui/tooltip';
import { AccountPending, DialogError, TenantQuestion, UploadProgressRow } from './cloud_dialog_parts';
import { update_button, UPDATE_TEXTS } from './update_dialog_model';
import { type UpdateDialogModel, useUpdateDialog } from './use_update_dialog';

export interface UpdateDialogProps {
  readonly project: ProjectEntry;
  readonly onProjectChange: (project: ProjectEntry) => void;
}

/**
 * The toolbar's "Update on Vantorix" and its dialog, for a project linked to a web video of any
 * server (the core refuses one of another server in its own words): sends the published edit to
 * that same video.
 */
export function UpdateDialog({ project, onProjectChange }: UpdateDialogProps) {
  const target = findSyncTarget(project, null);
  return target === null ? null : <UpdateButton project={project} target={target} onProjectChange={onProjectChange} />;
}

function UpdateButton({ project, target, onProjectChange }: UpdateDialogProps & { readonly target: SyncTarget }) {
  const model = useUpdateDialog(project, target, onProjectChange);
  const button = update_button(project, target);
  return (
    <>
      <Tooltip content={button.tip} align="end">
        {/* Below 1600 px the toolbar has no room for the label beside the title: the icon stands for it, the name stays spoken. */}
        <Button variant="outline" size="sm" className="max-[1599px]:px-2.5" onClick={model.open} data-update-button>
          <RefreshCw />
          <span className="max-[1599px]:sr-only">{UPDATE_TEXTS.button}</span>
          {button.unsynced && <span role="img" aria-label={UNSYNCED_LABEL} className="size-2 rounded-full bg-warning" />}
        </Button>
      </Tooltip>
      {model.state.open && <UpdateDialogPanel model={model} />}
    </>
  );
}

function UpdateDialogPanel({ model }: { readonly model: UpdateDialogModel }) {
  const { state } = model;
  const busy = state.phase === 'busy';
  const keepOpen = (event: Event) => busy && event.preventDefault();
  return (
    <Dialog open onOpenChange={(open) => !open && model.close()}>
      <DialogContent className="w-120" data-update-dialog={state.phase} closeLabel={busy ? undefined : 'Close'} onEscapeKeyDown={keepOpen} onPointerDownOutside={keepOpen}>
        <DialogHeader>
          <DialogTitle>{UPDATE_TEXTS.heading}</DialogTitle>
          <DialogDescription>{model.view.intro}</DialogDescription>
        </DialogHeader>
        {state.phase === 'conflict' ? <ConflictScreen model={model} /> : state.phase === 'done' ? <DoneScreen model={model} /> : <StartScreen model={model} />}
      </DialogContent>
    </Dialog>
  );
}

function StartScreen({ model }: { readonly model: UpdateDialogModel }) {
  const { state, view } = model;
  const busy = state.phase === 'busy';
  return (
    <>
      {view.blocker !== null ? (
        <p className="flex items-start gap-2.5 rounded-lg bg-warning-soft px-4 py-3 text-sm text-warning-soft-fg [&_svg]:size-4" data-update-blocker>
          <TriangleAlert className="mt-0.5 shrink-0" aria-hidden />
          {view.blocker}
        </p>
      ) : (
        <p className="flex items-center gap-2.5 rounded-lg border border-line bg-surface-sunken/40 px-4 py-3 text-sm text-fg-muted [&_svg]:size-4" data-update-status>
          {view.unsynced ? <CircleDot className="shrink-0 text-warning" aria-hidden /> : <CircleCheck className="shrink-0 text-success-soft-fg" aria-hidden />}
          {view.status}
        </p>
      )}
      {model.question !== null && <TenantQuestion text={model.question.text} onAnswer={model.question.answer} />}
      {view.account.kind !== 'signedIn' ? (
        <AccountPending checking={view.account.kind === 'checking'} signInText={UPDATE_TEXTS.signInToUpdate} onSignIn={model.signIn} />
      ) : (
        (view.account.place !== null || (busy && state.progress !== null) || state.error !== null) && (
          <div className="flex flex-col gap-3">
            {view.account.place !== null && (
              <p className="text-xs text-fg-subtle" data-update-place>
                {view.account.place}
              </p>
            )}
            {busy && state.progress !== null && <UploadProgressRow progress={state.progress} />}
            {state.error !== null && <DialogError text={state.error} />}
          </div>
        )
      )}
      <DialogFooter>
        <Button disabled={busy} onClick={model.close}>
          Close
        </Button>
        {view.account.kind === 'signedIn' && (
          <Button variant="primary" disabled={busy || view.blocker !== null || model.question !== null} onClick={model.update} data-update-send>
            {busy && <Spinner size="sm" className="text-primary-fg" />}
            {UPDATE_TEXTS.button}
          </Button>
        )}
      </DialogFooter>
    </>
  );
}

function ConflictScreen({ model }: { readonly model: UpdateDialogModel }) {
  const { state, view } = model;
  return (
    <>
      <div className="flex flex-col gap-2.5 rounded-lg border border-line px-4 py-3" data-update-conflict>
        <p className="flex items-start gap-2.5 text-sm text-fg [&_svg]:size-4">
          <GitCompareArrows className="mt-0.5 shrink-0 text-warning" aria-hidden />
          {view.conflict}
        </p>
        {state.videoUrl !== null && (
          <Button variant="ghost" size="xs" className="self-start text-primary hover:text-primary-hover" onClick={model.openWebVideo}>
            <ExternalLink />
            {UPDATE_TEXTS.seeWebVersion}
          </Button>
        )}
      </div>
      {state.error !== null && <DialogError text={state.error} />}
      <DialogFooter>
        <Button onClick={model.close}>{UPDATE_TEXTS.cancel}</Button>
        <Button onClick={model.saveAsNew}>{UPDATE_TEXTS.saveAsNew}</Button>
        <Button variant="danger" onClick={model.overwrite}>
          {UPDATE_TEXTS.overwrite}
        </Button>
      </DialogFooter>
    </>
  );
}

function DoneScreen({ model }: { readonly model: UpdateDialogModel }) {
  return (
    <>
      <p className="flex items-center gap-2.5 rounded-lg bg-success-soft px-4 py-3 text-sm font-medium text-success-soft-fg [&_svg]:size-4" data-update-done>
        <CircleCheck className="shrink-0" aria-hidden />
        {UPDATE_TEXTS.done}
      </p>
      <DialogFooter>
        {model.state.videoUrl !== null && (
          <Button onClick={model.openWebVideo}>
            <ExternalLink />
            {UPDATE_TEXTS.openOnVantorix}
          </Button>
        )}
        <Button variant="primary" onClick={model.close}>
          {UPDATE_TEXTS.finish}
        </Button>
      </DialogFooter>
    </>
  );
}
