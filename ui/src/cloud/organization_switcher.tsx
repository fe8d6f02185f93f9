import { Building2, Check, ChevronsUpDown, User } from 'lucide-react';
import { type Account, active_organization, has_organizations, PERSONAL } from '../common/cloud/account';
import { error_text } from '../common/error_text';
import { Button } from '../common/ui/button';
import { Menu, MenuContent, MenuItem, MenuLabel, MenuTrigger } from '../common/ui/menu';
import { toast } from '../common/ui/toast';
import { useWindowServices } from '../desktop/window_context';

/**
 * The top bar's switch between the personal account and the organisations; nothing for an
 * account without organisations. The core answers a switch with the new account, which
 * "vantorix-account" brings to every view.
 */
export function OrganizationSwitcher({ account }: { readonly account: Account | null }) {
  const { desktop_api } = useWindowServices();
  if (account === null || !has_organizations(account)) return null;
  const active = active_organization(account);
  const who = account.name ?? account.email ?? 'Signed in';

  const choose = (orgId: string | null, name: string) => {
    if (orgId === (active?.id ?? null)) return;
    desktop_api.setActiveTenant(orgId).then(
      () => toast(`Switched to ${name}`),
      (error: unknown) => toast.error(error_text(error, 'Could not switch')),
    );
  };

  return (
    <Menu>
      <MenuTrigger asChild>
        <Button variant="ghost" title={`${who}: switch between your Personal account and your organizations`} className="max-w-52 text-fg">
          {active === null ? <User /> : <Building2 />}
          <span className="truncate">{active?.name ?? PERSONAL}</span>
          <ChevronsUpDown className="text-fg-faint" />
        </Button>
      </MenuTrigger>
      <MenuContent align="start" aria-label="Switch account" className="w-64">
        <MenuLabel>Switch account</MenuLabel>
        <MenuItem icon={<User />} trailing={active === null ? <Check /> : undefined} onSelect={() => choose(null, PERSONAL)}>
          {PERSONAL}
        </MenuItem>
        {account.organizations.map((organization) => (
          <MenuItem
            key={organization.id}
            icon={<Building2 />}
            trailing={organization.id === active?.id ? <Check /> : undefined}
            onSelect={() => choose(organization.id, organization.name)}
          >
            {organization.name}
          </MenuItem>
        ))}
      </MenuContent>
    </Menu>
  );
}
