import { useState } from 'react';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { useItemSharing } from '../../common/cloud/item_sharing';
import { read_item_audience } from '../../common/cloud/item_visibility';
import { CloudStatePanel } from '../../common/cloud/cloud_state_panel';
import { load_error_body } from '../../common/cloud/load_error_boundary';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { VisibilityBadge } from '../../common/cloud/visibility_badge';
import { Button } from '../../common/ui/button';
import { app_config } from '../../desktop/app_config';

/**
 * Who in the organisation may see the web copy, with the button that opens its sharing dialog.
 * Nothing while signed out, for a personal copy or where the organisation has item visibility off.
 */
export function OrgVisibilityRow({ videoId }: { readonly videoId: string }) {
  const cloud = useCloud();
  const views = useItemSharing();
  const [attempt, setAttempt] = useState(0);
  const [open, setOpen] = useState(false);
  const signedIn = backend_ready(cloud) && app_config.features.itemVisibility;
  const query = useOptionalQuery(signedIn ? cloud.client : null, 'itemSharing:get', { kind: 'video', id: videoId }, attempt);
  if (!signedIn || views === null) return null;
  if (query.status === 'failed') {
    return (
      <CloudStatePanel
        compact
        state="error"
        title="Couldn't load who can see this"
        body={load_error_body(query.error)}
        action={
          <Button size="xs" onClick={() => setAttempt(attempt + 1)}>
            Try again
          </Button>
        }
      />
    );
  }
  if (query.status !== 'answered' || typeof query.answer !== 'object' || query.answer === null) return null;
  const record = query.answer as Readonly<Record<string, unknown>>;
  const audience = read_item_audience(record.visibility);
  if (record.library !== 'org' || record.enabled !== true || audience === null) return null;
  return (
    <div className="flex items-center gap-3 rounded-lg border border-line px-4 py-3" data-org-visibility>
      <span className="min-w-0 flex-1 text-sm font-medium text-fg">Who can see it on Vantorix</span>
      <VisibilityBadge audience={audience} />
      <Button size="xs" onClick={() => setOpen(true)}>
        {record.canChange === true ? 'Change' : 'Details'}
      </Button>
      {open && <views.SharingDialog kind="video" id={videoId} open onClose={() => setOpen(false)} />}
    </div>
  );
}
