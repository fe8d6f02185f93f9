import { Globe, Plus } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import type { Confirmation } from '../../common/ui/confirm_dialog';
import { EmptyState } from '../../common/ui/empty_state';
import { Switch } from '../../common/ui/switch';
import { RowMenu } from './row_menu';
import { origins_summary, site_status_line, type CaptureSite, type SitesReply } from './capture_sites_model';

const FAILED = "That didn't work. Please try again.";
const STATUS_TICK_MS = 30_000;

/** The current time, moved on every `tickMs`. */
export function useNow(tickMs: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), tickMs);
    return () => clearInterval(timer);
  }, [tickMs]);
  return now;
}

export interface SitesPanelProps {
  readonly sites: SitesReply;
  readonly onAdd: () => void;
  readonly onEdit: (site: CaptureSite) => void;
  readonly onSetup: (site: CaptureSite, step: 'install' | 'check') => void;
  readonly onConfirm: (confirmation: Confirmation) => void;
}

function SiteRow({ site, sites, now, onEdit, onSetup, onConfirm }: { readonly site: CaptureSite; readonly sites: SitesReply; readonly now: number } & Omit<SitesPanelProps, 'sites' | 'onAdd'>) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const linkName = site.linkId === null ? `${sites.inSiteName} (automatic)` : (sites.links.find((l) => l.id === site.linkId)?.name ?? site.linkName ?? 'another link');
  return (
    <li className="flex flex-col gap-3 rounded-lg border border-line p-4" data-capture-site={site.id}>
      <div className="flex items-start justify-between gap-3">
        <div className="flex min-w-0 flex-col gap-1">
          <span className="flex items-center gap-2">
            <span className="truncate text-sm font-semibold text-fg">{site.name}</span>
            {site.capture.bodies && <Badge tone="warning">Bodies on</Badge>}
          </span>
          <span className="truncate text-xs text-fg-muted">{origins_summary(site.allowedOrigins)}</span>
          <span className="text-xs text-fg-subtle" data-site-status>
            {site_status_line(site, now)}
          </span>
          <span className="text-xs text-fg-subtle">In-site reports go to {linkName}</span>
        </div>
        {site.canManage && (
          <div className="flex shrink-0 items-center gap-1">
            <Switch
              labelHidden
              label={site.enabled ? `Turn ${site.name} off` : `Turn ${site.name} on`}
              checked={site.enabled}
              disabled={runner.busy}
              onChange={(enabled) =>
                void runner.run(
                  () => client.mutation('captureSites:update', { siteId: site.id, name: site.name, allowedOrigins: site.allowedOrigins, linkId: site.linkId, capture: site.capture, enabled }),
                  enabled ? 'Site turned on' : 'Site turned off',
                  () => FAILED,
                )
              }
            />
            <RowMenu
              name={site.name}
              onEdit={() => onEdit(site)}
              onConfirm={onConfirm}
              renew={{
                label: 'New key',
                question: 'Get a new key? Snippets with the current key stop working right away.',
                run: () => void runner.run(() => client.mutation('captureSites:rotateKey', { siteId: site.id }), 'New key ready. Update the snippet on your site.', () => FAILED),
              }}
              remove={{
                question: `Delete "${site.name}"? Its snippet stops working. Logs already attached to recordings stay with them.`,
                run: () => void runner.run(() => client.mutation('captureSites:remove', { siteId: site.id }), 'Site deleted', () => FAILED),
              }}
            />
          </div>
        )}
      </div>
      {site.canManage && (
        <div className="flex gap-2">
          <Button size="xs" variant="outline" onClick={() => onSetup(site, 'install')}>
            Install snippet
          </Button>
          <Button size="xs" variant="outline" onClick={() => onSetup(site, 'check')}>
            Check installation
          </Button>
        </div>
      )}
    </li>
  );
}

/** The settings drawer's "Sites" tab: each capture site with its status line, refreshed every 30 s. */
export function SitesPanel({ sites, onAdd, ...actions }: SitesPanelProps) {
  const now = useNow(STATUS_TICK_MS);
  return (
    <div className="flex flex-col gap-4">
      <div className="flex justify-end">
        <Button size="sm" variant="primary" onClick={onAdd}>
          <Plus />
          Add site
        </Button>
      </div>
      {sites.sites.length === 0 ? (
        <EmptyState
          boxed
          icon={<Globe />}
          title="No capture sites yet"
          body='Add the capture snippet to your site to get in-site bug reports with console, network and action logs, or to attach those logs to recording links set to "Log as bug report".'
        />
      ) : (
        <ul className="flex flex-col gap-3">
          {sites.sites.map((site) => (
            <SiteRow key={site.id} site={site} sites={sites} now={now} {...actions} />
          ))}
        </ul>
      )}
    </div>
  );
}
