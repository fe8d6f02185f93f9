import { ArrowRightLeft, X } from 'lucide-react';
import { useState } from 'react';
import { active_organization, has_organizations } from '../common/cloud/account';
import { useBackendClient, useBackendQuery } from '../common/cloud/backend_scope';
import { useCloud } from '../common/cloud/cloud_context';
import { error_text } from '../common/error_text';
import { Button } from '../common/ui/button';
import { Spinner } from '../common/ui/spinner';
import { toast } from '../common/ui/toast';

/** "1 item" or "{n} items". */
function items_text(count: number): string {
  return count === 1 ? '1 item' : `${String(count)} items`;
}

/** The number of personal items of a `vantorixV2:personalItemCount` answer; 0 for anything else. */
export function personal_item_count(answer: unknown): number {
  return typeof answer === 'number' && Number.isFinite(answer) && answer > 0 ? Math.floor(answer) : 0;
}

/**
 * Offers to move the items shared from the personal account into the active organisation. Draws
 * nothing without organisations, in the personal scope, with no personal items, or once the user
 * put it aside. Inside a backend scope.
 */
export function MovePersonalItemsBanner() {
  const { account } = useCloud();
  const organization = has_organizations(account) ? active_organization(account) : null;
  if (organization === null) return null;
  return <OrganizationBanner organizationId={organization.id} organizationName={organization.name} />;
}

function OrganizationBanner({ organizationId, organizationName }: { readonly organizationId: string; readonly organizationName: string }) {
  const client = useBackendClient();
  const count = personal_item_count(useBackendQuery('vantorixV2:personalItemCount'));
  const [putAside, setPutAside] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  if (count === 0 || putAside === organizationId) return null;

  const move = async () => {
    setBusy(true);
    try {
      await client.mutation('vantorixV2:movePersonalItems', { organizationId });
      toast.success(`Moved ${items_text(count)} to ${organizationName}`);
    } catch (error) {
      toast.error(error_text(error, 'Could not move your personal items'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div
      role="status"
      data-move-personal-items
      className="flex shrink-0 items-center gap-3 border-b border-line bg-primary-soft px-8 py-2.5 text-sm text-primary-soft-fg"
    >
      <ArrowRightLeft className="size-4 shrink-0" aria-hidden />
      <p className="min-w-0 flex-1 truncate">
        You have {items_text(count)} in your Personal account. Move them to {organizationName} so your team can see them.
      </p>
      <Button size="sm" variant="primary" disabled={busy} onClick={() => void move()}>
        {busy && <Spinner size="sm" />}
        Move to {organizationName}
      </Button>
      <Button size="icon-sm" variant="ghost" aria-label="Not now" disabled={busy} onClick={() => setPutAside(organizationId)}>
        <X />
      </Button>
    </div>
  );
}
