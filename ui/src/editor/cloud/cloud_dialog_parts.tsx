import { Button } from '../../common/ui/button';
import { Spinner } from '../../common/ui/spinner';
import { formatUploadProgress, upload_bar_percent, type UploadProgress } from './upload_progress';

export const CHECKING_ACCOUNT = 'Checking your Vantorix account…';
export const SIGN_IN = 'Sign in';

/** The account row of a cloud dialog while the account is not signed in: checking, or a way to sign in. */
export function AccountPending({ checking, signInText, onSignIn }: { readonly checking: boolean; readonly signInText: string; readonly onSignIn: () => void }) {
  if (checking) {
    return (
      <p className="flex items-center gap-2 text-sm text-fg-subtle">
        <Spinner size="sm" />
        {CHECKING_ACCOUNT}
      </p>
    );
  }
  return (
    <div className="flex items-center justify-between gap-3 rounded-lg border border-line px-4 py-3">
      <span className="text-sm text-fg-muted">{signInText}</span>
      <Button size="sm" onClick={onSignIn}>
        {SIGN_IN}
      </Button>
    </div>
  );
}

/** The organisation check's question, asked inside the dialog. */
export function TenantQuestion({ text, onAnswer }: { readonly text: string; readonly onAnswer: (agreed: boolean) => void }) {
  return (
    <div role="alertdialog" aria-label={text} className="flex flex-col gap-3 rounded-lg border border-line-strong bg-surface px-4 py-3 shadow-xs">
      <p className="text-sm text-fg">{text}</p>
      <div className="flex justify-end gap-2">
        <Button size="sm" onClick={() => onAnswer(false)}>
          Cancel
        </Button>
        <Button size="sm" variant="primary" onClick={() => onAnswer(true)}>
          Switch
        </Button>
      </div>
    </div>
  );
}

/** The stage the core reports, with a bar. */
export function UploadProgressRow({ progress }: { readonly progress: UploadProgress }) {
  const percent = upload_bar_percent(progress);
  return (
    <div className="flex flex-col gap-1.5" data-upload-progress={progress.stage}>
      <span className="text-xs font-medium text-fg-muted tabular-nums">{formatUploadProgress(progress)}</span>
      <div role="progressbar" aria-label="Upload progress" aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100} className="h-1.5 overflow-hidden rounded-full bg-surface-sunken">
        <div className="h-full rounded-full bg-primary transition-[width]" style={{ width: `${percent}%` }} />
      </div>
    </div>
  );
}

/** The core's sentence for a failed request, as it stands. */
export function DialogError({ text }: { readonly text: string }) {
  return (
    <p role="alert" className="rounded-md bg-danger-soft px-3 py-2 text-xs text-danger-soft-fg" data-dialog-error>
      {text}
    </p>
  );
}
