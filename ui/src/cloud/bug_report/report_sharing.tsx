import { Check, ChevronDown, Copy, Link2, Share2 } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useCloud } from '../../common/cloud/cloud_context';
import { private_link_address } from '../../common/cloud/host_adapter';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { fields, non_empty_text } from '../../common/record_values';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { cn } from '../../common/ui/cn';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Popover, PopoverContent, PopoverTrigger } from '../../common/ui/popover';
import { Segmented } from '../../common/ui/segmented';
import { toast } from '../../common/ui/toast';
import type { ReportPage, ShareMode } from './report_page_model';

const VISIBILITY_FAILED = "Couldn't change who can open it.";
const OPTIONS = [
  { value: 'team', label: 'People in this library', note: 'Members who can see the recording.' },
  { value: 'link', label: 'Anyone with the link', note: 'No account needed.' },
] as const;
const MODES: readonly { value: ShareMode; label: string }[] = [
  { value: 'off', label: 'Video only' },
  { value: 'summary', label: 'Report + log summary' },
  { value: 'full', label: 'Report + full logs' },
];

/** "Copy link" and who may open the report by it. */
export function ReportLinkButton({ page }: { readonly page: ReportPage }) {
  const client = useBackendClient();
  const { host } = useCloud();
  const runner = useActionRunner();
  const copyLink = () =>
    runner.run(
      async () => {
        const answer = await client.mutation('bugReports:ensureLink', { reportId: page.reportId });
        const publicId = non_empty_text(fields(answer)?.publicId) ?? page.publicId;
        if (publicId === null) throw new Error('no public id');
        await host.copyText(private_link_address(host, `/b/${encodeURIComponent(publicId)}`));
      },
      page.visibility === 'link' ? 'Link copied. Anyone with it can open the report.' : 'Link copied. People in this library can open it.',
      () => "Couldn't make the link.",
    );
  const choose = (visibility: 'team' | 'link', shareDevtools: boolean) =>
    runner.run(
      () => client.mutation('bugReports:setVisibility', { reportId: page.reportId, visibility, shareDevtools }),
      undefined,
      () => VISIBILITY_FAILED,
    );
  return (
    <div className="flex">
      <Button size="sm" className="rounded-r-none" disabled={runner.busy} onClick={() => void copyLink()}>
        <Link2 />
        Copy link
      </Button>
      <Popover>
        <PopoverTrigger asChild>
          <Button size="icon-sm" className="-ml-px rounded-l-none" aria-label="Who can open this report">
            <ChevronDown />
          </Button>
        </PopoverTrigger>
        <PopoverContent align="end" className="flex w-80 flex-col gap-2">
          <p className="text-xs font-medium text-fg-muted">Who can open this report</p>
          <div role="radiogroup" aria-label="Who can open this report" className="flex flex-col gap-1">
            {OPTIONS.map((option) => (
              <button
                key={option.value}
                type="button"
                role="radio"
                aria-checked={page.visibility === option.value}
                disabled={!page.canEdit || runner.busy}
                className={cn('flex items-start gap-2 rounded-md px-2 py-1.5 text-left hover:bg-surface-hover disabled:opacity-60', page.visibility === option.value && 'bg-surface-sunken')}
                onClick={() => void choose(option.value, page.shareDevtools)}
              >
                <Check className={cn('mt-0.5 size-4 shrink-0 text-primary', page.visibility !== option.value && 'invisible')} />
                <span>
                  <span className="block text-sm text-fg">{option.label}</span>
                  <span className="block text-xs text-fg-subtle">{option.note}</span>
                </span>
              </button>
            ))}
          </div>
          <Checkbox
            label="Include Devtools for outside viewers"
            note="Console, network and actions (secrets stay redacted; bodies are never shown). Off: only the library sees them."
            checked={page.shareDevtools}
            disabled={!page.canEdit || page.visibility !== 'link' || runner.busy}
            onCheckedChange={(checked) => void choose('link', checked)}
          />
          {page.passwordProtected && page.visibility === 'link' && (
            <p className="rounded-md bg-warning-soft px-2 py-1.5 text-xs text-warning-soft-fg">
              This recording has a password, so outside viewers can't open the report here. Share the recording's password link instead.
            </p>
          )}
          {!page.canEdit && <p className="text-xs text-fg-subtle">Only the recording's creator and organization admins change this.</p>}
        </PopoverContent>
      </Popover>
    </div>
  );
}

/** "Share links": the recording's share links and how much of the report each one shows. */
export function ShareLinksButton({ page }: { readonly page: ReportPage }) {
  const client = useBackendClient();
  const { host } = useCloud();
  const runner = useActionRunner();
  const [open, setOpen] = useState(false);
  const address = (token: string) => private_link_address(host, `/v/${encodeURIComponent(token)}`);
  const setMode = (shareLinkId: string, mode: ShareMode) =>
    runner.run(
      () => client.mutation('devtools:setShareMode', { shareLinkId, mode }),
      mode === 'off' ? 'Report and logs hidden on this link' : 'Saved',
      () => "Couldn't save.",
    );
  const copy = (token: string) =>
    host.copyText(address(token)).then(
      () => toast.success('Link copied'),
      () => toast.error("Couldn't copy. Select the link and copy it yourself."),
    );
  return (
    <>
      <Button size="sm" onClick={() => setOpen(true)}>
        <Share2 />
        Share links
      </Button>
      <Dialog open={open} onOpenChange={setOpen}>
        <DialogContent className="w-140" closeLabel="Close">
          <DialogHeader>
            <DialogTitle>Share this bug report</DialogTitle>
            {page.shareLinks.length === 0 && (
              <DialogDescription>This recording has no share links yet. Create one from the recording's Share menu, then come back to choose whether it shows the report and logs.</DialogDescription>
            )}
          </DialogHeader>
          {page.shareLinks.length > 0 ? (
            <ul className="flex flex-col gap-3" data-share-links>
              {page.shareLinks.map((link) => (
                <li key={link.id} className="flex flex-col gap-2 rounded-lg border border-line p-3">
                  <div className="flex items-center gap-2">
                    <span className="min-w-0 flex-1 truncate text-sm text-fg" title={link.name}>
                      {address(link.token)}
                      {link.hasPassword ? ' · password' : ''}
                    </span>
                    <Button size="xs" onClick={() => void copy(link.token)}>
                      <Copy />
                      Copy
                    </Button>
                  </div>
                  <Segmented label={`What ${link.name || 'this link'} shows`} value={link.mode} onChange={(mode) => void setMode(link.id, mode)} options={MODES} />
                </li>
              ))}
            </ul>
          ) : (
            <DialogFooter>
              <Button variant="primary" onClick={() => void host.openUrl(private_link_address(host, `/videos/${encodeURIComponent(page.video?.id ?? '')}`))} disabled={page.video === null}>
                Open the recording
              </Button>
            </DialogFooter>
          )}
        </DialogContent>
      </Dialog>
    </>
  );
}
