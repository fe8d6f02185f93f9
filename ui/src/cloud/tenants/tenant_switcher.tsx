import { ChevronsUpDown } from 'lucide-react';
import { useState } from 'react';
import { type Account, active_organization, active_organization_name, has_organizations } from '../../common/cloud/account';
import { Button } from '../../common/ui/button';
import { Menu, MenuContent, MenuLabel, MenuSeparator, MenuTrigger } from '../../common/ui/menu';
import { useWindowServices } from '../../desktop/window_context';
import { ManageOrganizationButton } from './manage_organization_button';
import { OrgAvatar } from './org_avatar';
import { show_personal_option } from './org_only_model';
import { TenantOptions } from './tenant_options';
import { useOrgOnly } from './use_org_only';
import { useTenantPicker } from './use_tenant_picker';

const MENU_LABEL = 'Switch account';

/**
 * The header's switch between the Personal account and the organisations; nothing for an account
 * without organisations. The core answers a switch with the new account, which
 * "vantorix-account" brings to every view. The only use of the organisation-only rules that acts.
 */
export function TenantSwitcher({ account }: { readonly account: Account | null }) {
  const { desktop_api } = useWindowServices();
  const orgOnly = useOrgOnly(account, { act: true });
  const { busy, pick } = useTenantPicker(account, orgOnly);
  const [open, setOpen] = useState(false);
  if (account === null || !has_organizations(account)) return null;

  const active = active_organization(account);
  const name = active_organization_name(account);
  const who = account.name ?? account.email ?? 'Signed in';
  const openChange = (next: boolean) => {
    setOpen(next);
    // The list as the backend knows it now; a failed refresh keeps the one shown.
    if (next) desktop_api.refreshAccount().catch(() => undefined);
  };

  return (
    <Menu open={open} onOpenChange={openChange}>
      <MenuTrigger asChild>
        <Button variant="ghost" title={`${who}: switch between your Personal account and your organizations`} className="max-w-56 text-fg" data-tenant-switcher>
          {active === null ? (
            <OrgAvatar label={who} imageUrl={account.imageUrl} size="sm" />
          ) : (
            <OrgAvatar label={active.name} imageUrl={active.imageUrl} size="sm" square />
          )}
          <span className="truncate">{name}</span>
          <ChevronsUpDown className="text-fg-faint" aria-hidden />
        </Button>
      </MenuTrigger>
      <MenuContent align="start" label={MENU_LABEL} className="w-72">
        <MenuLabel>{MENU_LABEL}</MenuLabel>
        <TenantOptions
          account={account}
          busy={busy}
          personal={show_personal_option(account, orgOnly)}
          onPick={(orgId) => void pick(orgId).then(() => setOpen(false))}
        />
        {active !== null && (
          <>
            <MenuSeparator />
            <ManageOrganizationButton variant="menu" onDone={() => setOpen(false)} />
          </>
        )}
      </MenuContent>
    </Menu>
  );
}
