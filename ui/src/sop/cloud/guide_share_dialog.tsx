import { Check, Copy, ExternalLink, Link2, Lock, RefreshCw } from 'lucide-react';
import { useState } from 'react';
import { guide_embed_code } from '../../common/guide/cloud_guide';
import type { GuideFinding } from '../../common/guide/guide_checks';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { type Confirmation, ConfirmDialog } from '../../common/ui/confirm_dialog';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Input } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { Switch } from '../../common/ui/switch';
import { toast } from '../../common/ui/toast';
import {
  ACCESS_CHOICES,
  ACTION_FAILED,
  access_toast,
  type GuideAccess,
  type GuideCloudStatus,
  PASSWORD_MAX,
  PASSWORD_MIN,
  sensitive_warning,
  share_link,
  type ViewerStats,
} from './guide_cloud_model';
import type { FailureText, GuideCloudOps } from './guide_cloud_ops';

export interface GuideShareDialogProps {
  readonly status: GuideCloudStatus;
  readonly title: string;
  readonly findings: readonly GuideFinding[];
  /** The web application's address the share link is on. */
  readonly origin: string;
  readonly ops: GuideCloudOps;
  readonly failureText: FailureText;
  /** Saves the editor's pending edits before each change. */
  readonly flush: () => Promise<void>;
  /** Called after every change that went through, so the status is read again. */
  readonly onChanged?: () => void;
  readonly copy: (text: string) => Promise<unknown>;
  readonly open: (url: string) => void;
  readonly stats?: ViewerStats | null;
  readonly onClose: () => void;
}

type Busy = GuideAccess | 'password' | 'remove-password' | 'embed' | 'download' | 'link';

function StatsBlock({ stats }: { readonly stats: ViewerStats }) {
  return (
    <section className="flex flex-col gap-3 rounded-lg border border-line bg-surface-sunken p-3" data-guide-stats>
      <div className="flex gap-6 text-sm">
        <span>
          <strong className="text-fg">{stats.views}</strong> <span className="text-fg-muted">views</span>
        </span>
        <span>
          <strong className="text-fg">{stats.people}</strong> <span className="text-fg-muted">people</span>
        </span>
        <span>
          <strong className="text-fg">{stats.finishedPercent}%</strong> <span className="text-fg-muted">finished</span>
        </span>
      </div>
      {stats.bars.length > 0 && (
        <div className="flex flex-col gap-1">
          <span className="text-xs text-fg-subtle">How far viewers got</span>
          <div className="flex h-16 items-end gap-1">
            {stats.bars.map((bar) => (
              <div key={bar.label} title={bar.label} className="flex-1 rounded-t bg-primary/70" style={{ height: `${bar.heightPercent}%` }} />
            ))}
          </div>
        </div>
      )}
    </section>
  );
}

/** "Share guide": who can open the published guide, its password, link, embedding, download and new link. */
export function GuideShareDialog(props: GuideShareDialogProps) {
  const { status, ops, flush, failureText } = props;
  const [busy, setBusy] = useState<Busy | null>(null);
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState<Confirmation | null>(null);
  const link = share_link(props.origin, status);
  const warning = sensitive_warning(props.findings);

  const run = async (which: Busy, call: () => Promise<unknown>, success: string) => {
    if (busy !== null) return false;
    setBusy(which);
    try {
      await flush();
      await call();
      toast.success(success);
      props.onChanged?.();
      return true;
    } catch (error) {
      toast.error(failureText(error, ACTION_FAILED));
      return false;
    } finally {
      setBusy(null);
    }
  };
  const copy = (text: string, success: string) =>
    void props.copy(text).then(
      () => toast.success(success),
      () => toast.error('Could not copy'),
    );
  const choose = (access: GuideAccess) => {
    if (access === 'password' && !status.hasPassword) return;
    void run(access, () => ops.setAccess({ access }), access_toast(access, status));
  };
  const set_password = async () => {
    if (await run('password', () => ops.setPassword(password), 'Password set · password access is on')) setPassword('');
  };

  return (
    <Dialog open onOpenChange={(open) => !open && props.onClose()}>
      <DialogContent className="max-w-lg" data-guide-share>
        <DialogHeader>
          <DialogTitle>Share guide</DialogTitle>
          <DialogDescription>
            People with access see the latest published version{status.publishedVersion === null ? '' : ` (v${status.publishedVersion})`}.
          </DialogDescription>
        </DialogHeader>
        {warning !== null && <p className="rounded-lg bg-warning-soft px-3 py-2 text-sm text-warning-soft-fg">{warning}</p>}
        <div className="flex flex-col gap-2" role="radiogroup" aria-label="Who can open it">
          {ACCESS_CHOICES.map((choice) => {
            const current = status.access === choice.access;
            const unavailable = choice.access === 'password' && !status.hasPassword;
            return (
              <button
                key={choice.access}
                type="button"
                role="radio"
                aria-checked={current}
                disabled={busy !== null || unavailable}
                onClick={() => choose(choice.access)}
                className={cn(
                  'flex items-center gap-3 rounded-lg border px-3 py-2.5 text-left disabled:opacity-50',
                  current ? 'border-primary bg-primary/5' : 'border-line hover:bg-surface-hover',
                )}
              >
                {choice.access === 'private' ? <Lock className="size-4 shrink-0 text-fg-muted" /> : <Link2 className="size-4 shrink-0 text-fg-muted" />}
                <span className="flex min-w-0 flex-1 flex-col">
                  <span className="text-sm font-medium text-fg">{choice.title}</span>
                  <span className="text-xs text-fg-subtle">{choice.description(status.hasPassword)}</span>
                </span>
                {busy === choice.access ? <Spinner size="sm" /> : current && <Check className="size-4 text-primary" />}
              </button>
            );
          })}
        </div>
        <form
          className="flex items-center gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            void set_password();
          }}
        >
          <Input
            type="password"
            aria-label="Viewing password"
            maxLength={PASSWORD_MAX}
            minLength={PASSWORD_MIN}
            autoComplete="new-password"
            placeholder={status.hasPassword ? 'New password' : 'Password (8+ characters)'}
            value={password}
            onChange={(event) => setPassword(event.target.value.slice(0, PASSWORD_MAX))}
          />
          <Button type="submit" size="sm" disabled={password.length < PASSWORD_MIN || busy !== null}>
            {status.hasPassword ? 'Change' : 'Set password'}
          </Button>
          {status.hasPassword && (
            <Button type="button" size="sm" variant="ghost" disabled={busy !== null} onClick={() => void run('remove-password', () => ops.setPassword(null), 'Password removed')}>
              Remove
            </Button>
          )}
        </form>
        {status.access !== 'private' && link !== '' && (
          <section className="flex flex-col gap-3">
            <div className="flex items-center gap-2">
              <Input readOnly aria-label="Share link" value={link} onFocus={(event) => event.currentTarget.select()} />
              <Button size="sm" variant="outline" onClick={() => copy(link, 'Link copied')}>
                <Copy /> Copy
              </Button>
              <Button size="icon-sm" variant="ghost" aria-label="Open the shared page" title="Open the shared page" onClick={() => props.open(link)}>
                <ExternalLink />
              </Button>
            </div>
            <Switch
              label="Allow embedding"
              description="in other sites (iframe)"
              checked={status.allowEmbed}
              disabled={busy !== null}
              onChange={(allowEmbed) => void run('embed', () => ops.setAccess({ access: status.access, allowEmbed }), allowEmbed ? 'Embedding is on' : 'Embedding is off')}
            />
            {status.allowEmbed && (
              <Button size="sm" variant="outline" className="self-start" onClick={() => copy(guide_embed_code(link, props.title), 'Embed code copied')}>
                <Copy /> Copy embed code
              </Button>
            )}
            <Switch
              label="Allow download"
              description="of the guide (PDF and other formats)"
              checked={status.allowDownload}
              disabled={busy !== null}
              onChange={(allowDownload) => void run('download', () => ops.setAccess({ access: status.access, allowDownload }), allowDownload ? 'Download is on' : 'Download is off')}
            />
            <Button
              size="sm"
              variant="ghost"
              className="self-start"
              disabled={busy !== null}
              onClick={() =>
                setConfirmation({
                  text: 'Make a new link? The current link stops working for everyone.',
                  confirm: 'Make a new link',
                  run: () => void run('link', () => ops.regenerateLink(), 'New link made'),
                })
              }
            >
              <RefreshCw /> Make a new link
            </Button>
          </section>
        )}
        {props.stats !== undefined && props.stats !== null && <StatsBlock stats={props.stats} />}
        {confirmation !== null && <ConfirmDialog confirmation={confirmation} onClose={() => setConfirmation(null)} />}
      </DialogContent>
    </Dialog>
  );
}
