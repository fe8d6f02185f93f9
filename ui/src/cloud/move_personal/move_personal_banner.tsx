import { ArrowRightLeft, X } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { Button } from '../../common/ui/button';
import { move_banner_dismissed_key, read_my_organizations } from '../tenants/org_only_model';
import { MY_ORGANIZATIONS, useOrgOnlyStorage } from '../tenants/use_org_only';
import { MovePersonalItemsDialog } from './move_personal_items_dialog';

/**
 * Offers an organisation-only member to move their personal items into the active organisation,
 * until they dismiss it. Inside a backend scope; nothing while the backend has not answered.
 */
export function MovePersonalBanner() {
  const client = useBackendClient();
  const storage = useOrgOnlyStorage();
  const query = useOptionalQuery(client, MY_ORGANIZATIONS);
  const [dismissed, setDismissed] = useState(false);
  const [moving, setMoving] = useState(false);
  const reply = query.status === 'answered' ? read_my_organizations(query.answer) : null;
  if (reply === null || !reply.orgOnly || reply.personKey === null || reply.personal === null) return null;

  const dismissedKey = move_banner_dismissed_key(reply.personKey);
  const name = reply.organizations.find((organization) => organization.active)?.name ?? null;
  const dismiss = () => {
    storage.write(dismissedKey, '1');
    setDismissed(true);
  };
  const shown = name !== null && reply.personal.movable && !dismissed && storage.text(dismissedKey) !== '1';

  return (
    <>
      {shown && (
        <div
          role="status"
          data-move-personal-banner
          className="flex shrink-0 items-center gap-3 border-b border-line bg-primary-soft px-8 py-2.5 text-sm text-primary-soft-fg"
        >
          <ArrowRightLeft className="size-4 shrink-0" aria-hidden />
          <p className="min-w-0 flex-1 truncate">
            <strong className="font-semibold">Move your personal items into {name}</strong>. Your personal library is still there; moving keeps share links working.
          </p>
          <Button size="sm" variant="primary" onClick={() => setMoving(true)}>
            Move items
          </Button>
          <Button size="icon-sm" variant="ghost" aria-label="Dismiss" onClick={dismiss}>
            <X />
          </Button>
        </div>
      )}
      {moving && (
        <MovePersonalItemsDialog
          open
          onOpenChange={(open) => {
            if (open) return;
            setMoving(false);
            dismiss();
          }}
        />
      )}
    </>
  );
}
