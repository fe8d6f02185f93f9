import { User } from 'lucide-react';
import { type Account, active_organization, PERSONAL } from '../../common/cloud/account';
import { MenuRadioGroup, MenuRadioItem } from '../../common/ui/menu';
import { Spinner } from '../../common/ui/spinner';
import { OrgAvatar } from './org_avatar';
import { role_label } from './tenant_labels';

/** The option id of the Personal account. */
export const PERSONAL_OPTION = 'personal';

export interface TenantOptionsProps {
  readonly account: Account;
  /** The option being switched to (an organisation id or "personal"), or null. */
  readonly busy: string | null;
  /** Hears the chosen organisation's id, or null for the Personal account. */
  readonly onPick: (orgId: string | null) => void;
  readonly personal: boolean;
}

function OptionText({ title, subtitle }: { readonly title: string; readonly subtitle: string }) {
  return (
    <span className="flex min-w-0 flex-col">
      <span className="truncate text-sm font-medium text-fg">{title}</span>
      <span className="truncate text-xs text-fg-subtle">{subtitle}</span>
    </span>
  );
}

// The menu stays open while the switch runs, its spinner showing; the owner closes it after.
const keepOpen = (event: Event) => event.preventDefault();

/** The Personal account (when offered) and the account's organisations, as radio rows of a menu; the active one ticked. */
export function TenantOptions({ account, busy, onPick, personal }: TenantOptionsProps) {
  const active = active_organization(account)?.id ?? PERSONAL_OPTION;
  const spinner = (id: string) => (busy === id ? <Spinner size="sm" label="Switching" /> : null);
  return (
    <MenuRadioGroup value={active} onValueChange={(id) => onPick(id === PERSONAL_OPTION ? null : id)}>
      {personal && (
        <MenuRadioItem value={PERSONAL_OPTION} data-tenant-option={PERSONAL_OPTION} disabled={busy !== null} onSelect={keepOpen}>
          <span className="flex items-center gap-2.5">
            <span className="flex size-6 shrink-0 items-center justify-center rounded-full bg-surface-sunken text-fg-subtle [&_svg]:size-3.5">
              <User aria-hidden />
            </span>
            <OptionText title={PERSONAL} subtitle={account.name ?? account.email ?? PERSONAL} />
            <span className="ml-auto">{spinner(PERSONAL_OPTION)}</span>
          </span>
        </MenuRadioItem>
      )}
      {account.organizations.map((organization) => (
        <MenuRadioItem key={organization.id} value={organization.id} data-tenant-option={organization.id} disabled={busy !== null} onSelect={keepOpen}>
          <span className="flex items-center gap-2.5">
            <OrgAvatar label={organization.name} imageUrl={organization.imageUrl} size="sm" square />
            <OptionText title={organization.name} subtitle={role_label(organization.role)} />
            <span className="ml-auto">{spinner(organization.id)}</span>
          </span>
        </MenuRadioItem>
      ))}
    </MenuRadioGroup>
  );
}
