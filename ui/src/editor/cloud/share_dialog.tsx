import { CircleCheck, Copy, ExternalLink, FileVideo, History, Share2 } from 'lucide-react';
import { format_duration, format_size } from '../../common/format';
import type { ProjectEntry } from '../../common/project/project_entry';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input, inputClasses } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { Switch } from '../../common/ui/switch';
import { AccountPending, DialogError, TenantQuestion, UploadProgressRow } from './cloud_dialog_parts';
import { OrgVisibilityRow } from './org_visibility_row';
import { type CopySummary, type PublishedSummary, SHARE_TEXTS, SHARE_TITLE_MAX } from './share_dialog_model';
import { type ShareDialogModel, useShareDialog } from './use_share_dialog';
import { PLACES } from '../../common/platform_names';

const PUBLISHED_AT = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' });

export interface ShareDialogProps {
  readonly project: ProjectEntry;
  readonly onProjectChange: (project: ProjectEntry) => void;
}

/** The toolbar's "Share" and its dialog, which uploads the published video as a new web video. */
export function ShareDialog({ project, onProjectChange }: ShareDialogProps) {
  const model = useShareDialog(project, onProjectChange);
  return (
    <>
      <Button variant="primary" size="sm" onClick={model.open} data-share-button>
        <Share2 />
        Share
      </Button>
      {model.state.open && <ShareDialogPanel model={model} videoId={project.cloud?.videoId ?? null} />}
    </>
  );
}

function ShareDialogPanel({ model, videoId }: { readonly model: ShareDialogModel; readonly videoId: string | null }) {
  const { state, view } = model;
  const keepOpen = (event: Event) => state.uploading && event.preventDefault();
  return (
    <Dialog open onOpenChange={(open) => !open && model.close()}>
      <DialogContent className="w-120" data-share-dialog closeLabel={state.uploading ? undefined : 'Close'} onEscapeKeyDown={keepOpen} onPointerDownOutside={keepOpen}>
        <DialogHeader>
          <DialogTitle>{SHARE_TEXTS.heading}</DialogTitle>
          <DialogDescription>{SHARE_TEXTS.intro}</DialogDescription>
        </DialogHeader>
        {view.published === null ? (
          <p className="rounded-lg border border-line bg-surface-sunken/40 px-4 py-3 text-sm text-fg-muted" data-share-unpublished>
            Publish the video first with <strong className="font-semibold text-fg">Publish latest</strong> in the editor toolbar. That renders the finished file on {PLACES.this_computer}.
          </p>
        ) : (
          <>
            <PublishedBox published={view.published} />
            {view.copy !== null && <CopyBox copy={view.copy} onCopy={() => model.copyLink(view.copy!.shareUrl)} onOpen={model.openLink} />}
            {videoId !== null && <OrgVisibilityRow videoId={videoId} />}
            {model.question !== null && <TenantQuestion text={model.question.text} onAnswer={model.question.answer} />}
            {view.account.kind !== 'signedIn' ? (
              <AccountPending checking={view.account.kind === 'checking'} signInText={SHARE_TEXTS.signInToUpload} onSignIn={model.signIn} />
            ) : (
              <UploadForm model={model} signedInAs={view.account.text} />
            )}
          </>
        )}
        <DialogFooter>
          <Button disabled={state.uploading} onClick={model.close}>
            Close
          </Button>
          {view.published !== null && view.account.kind === 'signedIn' && (
            <Button variant="primary" disabled={state.uploading || model.question !== null} onClick={model.upload} data-share-upload>
              {state.uploading && <Spinner size="sm" className="text-primary-fg" />}
              {view.uploadLabel}
            </Button>
          )}
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

function PublishedBox({ published }: { readonly published: PublishedSummary }) {
  return (
    <div className="flex flex-col gap-2 rounded-lg border border-line bg-surface-sunken/40 px-4 py-3" data-share-published>
      <div className="flex items-center gap-3">
        <span className="flex size-8 shrink-0 items-center justify-center rounded-md bg-primary-soft text-primary [&_svg]:size-4">
          <FileVideo />
        </span>
        <span className="flex min-w-0 flex-col">
          <span className="text-sm font-medium text-fg">{SHARE_TEXTS.publishedBox}</span>
          <span className="text-xs text-fg-subtle tabular-nums">
            {format_duration(published.durationMs)} · {format_size(published.sizeBytes)} · {PUBLISHED_AT.format(new Date(published.createdAt))}
          </span>
        </span>
      </div>
      {published.stale && <p className="rounded-md bg-warning-soft px-3 py-2 text-xs text-warning-soft-fg">{SHARE_TEXTS.stalePublished}</p>}
    </div>
  );
}

function CopyBox({ copy, onCopy, onOpen }: { readonly copy: CopySummary; readonly onCopy: () => void; readonly onOpen: () => void }) {
  const current = copy.heading === SHARE_TEXTS.currentCopy;
  return (
    <div className="flex flex-col gap-2.5 rounded-lg border border-line px-4 py-3" data-share-copy>
      <span className={cn('flex items-center gap-2 text-sm font-medium [&_svg]:size-4', current ? 'text-success-soft-fg' : 'text-fg')}>
        {current ? <CircleCheck /> : <History className="text-fg-subtle" />}
        {copy.heading}
      </span>
      <div className="flex items-center gap-1.5">
        <input
          readOnly
          aria-label="Share link"
          value={copy.shareUrl}
          onFocus={(event) => event.currentTarget.select()}
          className={cn(inputClasses, 'h-8 bg-surface-sunken/40 text-xs text-fg-muted')}
          data-share-url
        />
        <Button variant="outline" size="icon-sm" aria-label="Copy link" title="Copy link" onClick={onCopy}>
          <Copy />
        </Button>
        <Button variant="outline" size="icon-sm" aria-label="Open on Vantorix" title="Open on Vantorix" onClick={onOpen}>
          <ExternalLink />
        </Button>
      </div>
      {copy.elsewhere !== null && <p className="text-xs text-fg-subtle">{copy.elsewhere}</p>}
    </div>
  );
}

function UploadForm({ model, signedInAs }: { readonly model: ShareDialogModel; readonly signedInAs: string }) {
  const { state, view } = model;
  return (
    <div className="flex flex-col gap-4">
      <p className="text-xs text-fg-subtle" data-share-account>
        {signedInAs}
      </p>
      <Field label={SHARE_TEXTS.titleLabel}>
        <Input value={state.title} maxLength={SHARE_TITLE_MAX} disabled={state.uploading} onChange={(event) => model.setTitle(event.currentTarget.value)} />
      </Field>
      <Switch label={SHARE_TEXTS.makePublic} description={view.makePublicNote} checked={state.makePublic} disabled={state.uploading} onChange={model.setMakePublic} />
      {state.progress !== null && <UploadProgressRow progress={state.progress} />}
      {state.error !== null && <DialogError text={state.error} />}
    </div>
  );
}
