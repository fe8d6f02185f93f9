import { Download } from 'lucide-react';
import { useBackendClient, useBackendQuery } from '../../../common/cloud/backend_scope';
import { useCloud } from '../../../common/cloud/cloud_context';
import { open_reply_address } from '../../../common/cloud/host_adapter';
import { Badge } from '../../../common/ui/badge';
import { Button } from '../../../common/ui/button';
import { toast } from '../../../common/ui/toast';
import { TabCard, TabEmpty, TabSection } from './tab_section';
import { pack_badge, read_packs, size_text } from './workspace_model';
import { short_date, type WorkspaceTabProps } from './workspace_tab_props';

const NO_ADDRESS = 'Vantorix did not send a download address. Try again.';

/** The delivery packs of a workspace: each ZIP of an approved cut, how far it is, and its download. */
export function DeliveriesTab({ workspaceId, rights, runner }: WorkspaceTabProps) {
  const client = useBackendClient();
  const { host } = useCloud();
  const packs = read_packs(useBackendQuery('agencyDelivery:list', { workspaceId }));
  const download = async (packId: string) => {
    const reply = await runner.run(() => client.action('agencyDelivery:download', { packId }));
    if (reply === undefined) return;
    if (!open_reply_address(host, (reply as { url?: unknown } | null)?.url)) toast.error(NO_ADDRESS);
  };
  return (
    <TabSection title="Delivery packs" text="One ZIP with the approved video, its thumbnail, and any captions and transcript saved for that cut. Complete final sign-off in Reviews to build a pack.">
      {packs.length === 0 ? (
        <TabEmpty>No delivery packs yet. Finish a review round, then choose Build delivery pack.</TabEmpty>
      ) : (
        <ul className="flex flex-col gap-3">
          {packs.map((pack) => (
            <TabCard key={pack.id} data={{ pack: pack.id }}>
              <div className="flex items-start gap-3">
                <div className="min-w-0 flex-1">
                  <p className="truncate text-sm font-medium text-fg">
                    {pack.title} · Cut {pack.cut}
                  </p>
                  <p className="text-xs text-fg-subtle">{[pack.createdAt === null ? '' : `Requested ${short_date(pack.createdAt)}`, pack.bytes > 0 ? size_text(pack.bytes) : ''].filter((part) => part !== '').join(' · ')}</p>
                </div>
                <Badge tone={!pack.current ? 'warning' : pack.status === 'failed' ? 'danger' : pack.status === 'ready' || pack.status === 'done' ? 'success' : 'neutral'}>{pack_badge(pack)}</Badge>
              </div>
              {pack.error !== '' && <p className="text-xs text-danger">{pack.error}</p>}
              {pack.status === 'queued' && <p className="text-xs text-fg-subtle">Waiting for the delivery pack worker. The app owner can start it using the setup guide.</p>}
              {pack.status === 'processing' && <p className="text-xs text-fg-subtle">Preparing your approved files into one download…</p>}
              {pack.files.length > 0 && (
                <ul className="flex flex-col gap-0.5 text-xs text-fg-muted">
                  {pack.files.map((file) => (
                    <li key={file.name} className="flex justify-between gap-3">
                      <span className="truncate">{file.name}</span>
                      <span className="tabular-nums text-fg-subtle">{size_text(file.bytes)}</span>
                    </li>
                  ))}
                </ul>
              )}
              <div className="flex gap-2">
                {pack.downloadable && (
                  <Button variant="primary" size="sm" disabled={runner.busy} onClick={() => void download(pack.id)}>
                    <Download />
                    Download delivery pack
                  </Button>
                )}
                {rights.manage && pack.current && pack.status === 'failed' && pack.roundRevision !== null && (
                  <Button size="sm" disabled={runner.busy} onClick={() => void runner.run(() => client.mutation('agencyDelivery:enqueue', { roundId: pack.roundId, expectedRevision: pack.roundRevision, requestId: crypto.randomUUID() }), 'Delivery pack queued again')}>
                    Retry delivery pack
                  </Button>
                )}
              </div>
            </TabCard>
          ))}
        </ul>
      )}
    </TabSection>
  );
}
