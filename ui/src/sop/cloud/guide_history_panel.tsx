import { History, X } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { BackendClient } from '../../common/cloud/backend_client';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { is_record } from '../../common/guide/capture_event';
import { normalize_sop_document } from '../../common/guide/normalize_sop_document';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { type Confirmation, ConfirmDialog } from '../../common/ui/confirm_dialog';
import { EmptyState } from '../../common/ui/empty_state';
import { Spinner } from '../../common/ui/spinner';
import { user_locale } from '../../common/user_locale';
import { GuideView } from './guide_view';
import { read_asset_urls, read_guide_versions, version_line } from './guide_cloud_model';

export interface GuideHistoryPanelProps {
  readonly client: BackendClient;
  readonly sopId: string;
  readonly liveVersion: number | null;
  /** Copies a version into the draft; resolves true when it was restored. */
  readonly restore: (number: number) => Promise<boolean>;
  readonly imageAddress: (assetId: string) => string | null;
  /** The image addresses of the version shown, for the screen to fetch. */
  readonly onVersionImages: (urls: Readonly<Record<string, string>>) => void;
  readonly onClose: () => void;
}

const published_at = (at: number) => new Intl.DateTimeFormat(user_locale(), { dateStyle: 'medium', timeStyle: 'short' }).format(at);

/** "Version history": the published versions, one shown read-only, and any copied back into the draft. */
export function GuideHistoryPanel({ client, sopId, liveVersion, restore, imageAddress, onVersionImages, onClose }: GuideHistoryPanelProps) {
  const [selected, setSelected] = useState<number | null>(null);
  const [confirmation, setConfirmation] = useState<Confirmation | null>(null);
  const versions = useOptionalQuery(client, 'sops:versions', { sopId });
  const content = useOptionalQuery(selected === null ? null : client, 'sops:getVersion', { sopId, number: selected ?? 0 });
  const shown = content.status === 'answered' && is_record(content.answer) ? content.answer : null;
  const shownDocument = shown === null ? null : normalize_sop_document(shown.document);
  useEffect(() => {
    if (shown !== null) onVersionImages(read_asset_urls(shown.assetUrls));
  }, [shown, onVersionImages]);
  const list = versions.status === 'answered' ? read_guide_versions(versions.answer) : null;
  return (
    <div className="fixed inset-0 z-40 flex justify-end bg-black/20" onClick={onClose} data-guide-history>
      <aside
        className="flex h-full w-[min(560px,100%)] flex-col border-l border-line bg-surface shadow-lg"
        aria-label="Version history"
        onClick={(event) => event.stopPropagation()}
      >
        <header className="flex h-13 shrink-0 items-center gap-2 border-b border-line px-4">
          <History className="size-4 text-fg-muted" />
          <h2 className="flex-1 text-base font-semibold text-fg">Version history</h2>
          <Button variant="ghost" size="sm" onClick={onClose}>
            <X /> Close
          </Button>
        </header>
        <div className="min-h-0 flex-1 overflow-y-auto p-4">
          {list === null ? (
            <div className="flex justify-center py-10">
              <Spinner label="Loading the versions" />
            </div>
          ) : list.length === 0 ? (
            <EmptyState icon={<History />} title="No versions yet. Publish to save one." />
          ) : (
            <ul className="flex flex-col divide-y divide-line rounded-lg border border-line">
              {list.map((entry) => (
                <li key={entry.number} className="flex items-center gap-3 px-3 py-2.5" data-version={entry.number}>
                  <div className="flex min-w-0 flex-1 flex-col gap-0.5">
                    <span className="flex items-center gap-2 text-sm font-medium text-fg">
                      v{entry.number}
                      <span className="font-normal text-fg-subtle">{published_at(entry.publishedAt)}</span>
                      {entry.number === liveVersion && <Badge>Live</Badge>}
                    </span>
                    <span className="truncate text-xs text-fg-muted">{version_line(entry)}</span>
                  </div>
                  <Button size="xs" variant="ghost" onClick={() => setSelected(selected === entry.number ? null : entry.number)}>
                    {selected === entry.number ? 'Hide' : 'View'}
                  </Button>
                  <Button
                    size="xs"
                    variant="outline"
                    onClick={() =>
                      setConfirmation({
                        text: `Copy v${entry.number} into the draft? Your current draft stays in the history once published; unpublished edits are replaced.`,
                        confirm: 'Restore',
                        run: () => void restore(entry.number).then((done) => done && onClose()),
                      })
                    }
                  >
                    Restore
                  </Button>
                </li>
              ))}
            </ul>
          )}
          {selected !== null && (
            <div className="mt-4 h-[520px] overflow-hidden rounded-lg border border-line">
              {shownDocument === null || shown === null ? (
                <div className="flex h-full items-center justify-center">
                  <Spinner label="Loading the version" />
                </div>
              ) : (
                <GuideView document={shownDocument} imageAddress={imageAddress} title={`Version ${selected}`} scale={0.62} className="h-full" />
              )}
            </div>
          )}
        </div>
      </aside>
      {confirmation !== null && <ConfirmDialog confirmation={confirmation} onClose={() => setConfirmation(null)} />}
    </div>
  );
}
