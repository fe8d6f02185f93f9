import { Bug, ChevronDown, ChevronRight, Copy, Film } from 'lucide-react';
import { useEffect } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useCloud } from '../../common/cloud/cloud_context';
import { private_link_address } from '../../common/cloud/host_adapter';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import type { Confirmation } from '../../common/ui/confirm_dialog';
import { Switch } from '../../common/ui/switch';
import { toast } from '../../common/ui/toast';
import { useNavigate } from '../../desktop/router/router_context';
import { item_duration, link_summary, NO_LINK_GROUP, REPORT_STATUS_CHIPS, type LinkGroup, type LinkItem, type RecordingLink } from './links_model';
import { RowMenu } from './row_menu';
import { useCopy } from './use_copy';

const FAILED = "That didn't work. Please try again.";
const NO_TOKEN = "Only the link's creator or an organization admin can copy it.";
const short_date = (at: number) => new Intl.DateTimeFormat('en', { month: 'short', day: 'numeric' }).format(at);

function ItemRow({ item, onShown }: { readonly item: LinkItem; readonly onShown: (submissionId: string) => void }) {
  const navigate = useNavigate();
  useEffect(() => {
    if (item.isNew && item.submissionId !== null) onShown(item.submissionId);
  }, [item.isNew, item.submissionId, onShown]);
  const durationMs = item.kind === 'report' ? item.report.durationMs : item.submission.durationMs;
  const thumbnail = item.kind === 'report' ? item.report.thumbnailUrl : null;
  const severity = item.kind === 'report' && item.report.severity !== null ? `${item.report.severity[0]?.toUpperCase()}${item.report.severity.slice(1)} severity` : null;
  const chip = item.kind === 'report' ? REPORT_STATUS_CHIPS[item.report.status] : 'Recording';
  const meta = [item.guest, short_date(item.createdAt), severity].filter((part) => part !== null).join(' · ');
  return (
    <li data-link-item={item.id}>
      <button
        type="button"
        disabled={item.path === null}
        onClick={() => item.path !== null && navigate(item.path)}
        className="flex w-full items-center gap-3 px-4 py-2.5 text-left hover:bg-surface-hover disabled:cursor-default disabled:hover:bg-transparent"
      >
        <span className="relative flex h-10 w-16 shrink-0 items-center justify-center overflow-hidden rounded-md bg-surface-sunken text-fg-faint">
          {thumbnail !== null ? <img src={thumbnail} alt="" className="size-full object-cover" /> : item.kind === 'report' ? <Bug className="size-4" /> : <Film className="size-4" />}
          {durationMs !== null && <span className="absolute right-0.5 bottom-0.5 rounded-xs bg-black/70 px-1 text-2xs tabular-nums text-white">{item_duration(durationMs)}</span>}
        </span>
        <span className="flex min-w-0 flex-1 flex-col gap-0.5">
          <span className="flex items-center gap-2">
            {item.isNew && <Badge tone="primary">New</Badge>}
            <span className="truncate text-sm font-medium text-fg">{item.title}</span>
          </span>
          <span className="truncate text-xs text-fg-subtle">{meta}</span>
        </span>
        <Badge tone={item.kind === 'recording' ? 'neutral' : item.report.status === 'ready' ? 'success' : 'warning'}>{chip}</Badge>
      </button>
    </li>
  );
}

export interface LinkGroupRowProps {
  readonly group: LinkGroup;
  readonly expanded: boolean;
  readonly onToggle: () => void;
  readonly hasCaptureSites: boolean;
  readonly onEdit: (link: RecordingLink) => void;
  readonly onConfirm: (confirmation: Confirmation) => void;
  readonly onOpenSites: () => void;
  readonly onShown: (submissionId: string) => void;
}

function LinkActions({ link, onEdit, onConfirm }: { readonly link: RecordingLink; readonly onEdit: (link: RecordingLink) => void; readonly onConfirm: (c: Confirmation) => void }) {
  const client = useBackendClient();
  const { host } = useCloud();
  const runner = useActionRunner();
  const copy = useCopy();
  const copyLink = () => {
    if (link.token === null) return void toast.error(NO_TOKEN);
    void copy(private_link_address(host, `/r/${encodeURIComponent(link.token)}`), 'Link copied');
  };
  return (
    <div className="flex shrink-0 items-center gap-1.5">
      <Switch
        labelHidden
        label={link.enabled ? `Turn ${link.name} off` : `Turn ${link.name} on`}
        checked={link.enabled}
        disabled={runner.busy}
        onChange={(enabled) =>
          void runner.run(() => client.mutation('recordingLinks:setEnabled', { linkId: link.id, enabled }), enabled ? 'Link turned on' : 'Link turned off', () => FAILED)
        }
      />
      <Button size="sm" variant="outline" onClick={copyLink}>
        <Copy />
        Copy link
      </Button>
      <RowMenu
        name={link.name}
        onEdit={() => onEdit(link)}
        onConfirm={onConfirm}
        renew={{
          label: 'New URL',
          question: 'Get a new URL? The current link stops working right away.',
          run: () => void runner.run(() => client.mutation('recordingLinks:rotate', { linkId: link.id }), 'New link ready. Copy it to share.', () => FAILED),
        }}
        remove={
          link.auto
            ? undefined
            : {
                question: `Delete "${link.name}"? The link stops working. Recordings already sent stay in your library.`,
                run: () => void runner.run(() => client.mutation('recordingLinks:remove', { linkId: link.id }), 'Link deleted', () => FAILED),
              }
        }
      />
    </div>
  );
}

/** One link with what came through it; the group of reports from no link has no actions. */
export function LinkGroupRow({ group, expanded, onToggle, hasCaptureSites, onEdit, onConfirm, onOpenSites, onShown }: LinkGroupRowProps) {
  const link = group.link;
  const now = Date.now();
  const logsFromSites = hasCaptureSites && link !== null && (link.bugReport !== null || link.startUrl !== null);
  return (
    <li className="overflow-hidden rounded-xl border border-line bg-surface shadow-xs" data-link-group={group.id ?? 'none'}>
      <div className="flex items-center gap-3 px-4 py-3">
        <button type="button" onClick={onToggle} aria-expanded={expanded} className="flex min-w-0 flex-1 items-start gap-2 text-left">
          <span className="mt-0.5 text-fg-subtle [&_svg]:size-4">{expanded ? <ChevronDown /> : <ChevronRight />}</span>
          <span className="flex min-w-0 flex-col gap-1">
            <span className="flex flex-wrap items-center gap-1.5">
              <span className="truncate text-sm font-semibold text-fg">{link?.name ?? NO_LINK_GROUP}</span>
              {group.isBugReports && link !== null && <Badge tone="primary">Bug reports</Badge>}
              {link?.status === 'expired' && <Badge tone="warning">Expired</Badge>}
              {link?.status === 'used_up' && <Badge tone="warning">Used up</Badge>}
              {link?.auto === true && <Badge>Automatic</Badge>}
              {logsFromSites && <Badge tone="success">Logs from your sites</Badge>}
            </span>
            <span className="text-xs text-fg-subtle" data-link-summary>
              {link_summary(group, now)}
            </span>
          </span>
        </button>
        {link?.canManage === true && <LinkActions link={link} onEdit={onEdit} onConfirm={onConfirm} />}
      </div>
      {link !== null && (link.auto || link.startUrl !== null || (link.bugReport !== null && !hasCaptureSites && link.canManage)) && (
        <div className="border-t border-line bg-surface-sunken/40 px-4 py-2 pl-10 text-xs text-fg-subtle">
          {link.auto && <p>Recordings from the Report a bug button on your sites land here, unless a site sends them to another link.</p>}
          {link.startUrl !== null && <p>Opens {link.startUrl}</p>}
          {link.bugReport !== null && !hasCaptureSites && link.canManage && (
            <p>
              Records the screen only.{' '}
              <button type="button" className="font-medium text-primary hover:underline" onClick={onOpenSites}>
                Add the capture snippet
              </button>{' '}
              to your site to get console, network and action logs too.
            </p>
          )}
        </div>
      )}
      {expanded && group.items.length > 0 && (
        <ul className="divide-y divide-line border-t border-line">
          {group.items.map((item) => (
            <ItemRow key={item.id} item={item} onShown={onShown} />
          ))}
        </ul>
      )}
    </li>
  );
}
