import { ChevronsUpDown } from 'lucide-react';
import { useState } from 'react';
import { type Account, active_organization, active_organization_name, has_organizations } from '../../common/cloud/account';
import { Button } from '../../common/ui/button';
import { Menu, MenuContent, MenuTrigger } from '../../common/ui/menu';
import { SettingsHeading } from '../../common/ui/settings_section';
import { ManageOrganizationButton } from './manage_organization_button';
import { OrgAvatar } from './org_avatar';
import { show_personal_option } from './org_only_model';
import { TenantOptions } from './tenant_options';
import { useOrgOnly } from './use_org_only';
import { useTenantPicker } from './use_tenant_picker';

const LIBRARY = 'Library';

/** The library uploads go to, in Settings: the same choice as the header's switcher, without its automatic switch. */
export function TenantSettings({ account }: { readonly account: Account | null }) {
  const orgOnly = useOrgOnly(account, { act: false });
  const { busy, pick } = useTenantPicker(account, orgOnly);
  const [open, setOpen] = useState(false);
  if (account === null || !has_organizations(account)) return null;

  const active = active_organization(account);
  const name = active_organization_name(account);
  const personal = show_personal_option(account, orgOnly);
  return (
    <div className="flex flex-col" data-tenant-settings>
      <SettingsHeading title={LIBRARY} />
      <div className="mx-5 flex flex-col gap-3 rounded-lg border border-line px-4 py-3">
        <Menu open={open} onOpenChange={setOpen}>
          <MenuTrigger asChild>
            <Button variant="outline" aria-label={LIBRARY} className="w-72 justify-start">
              <OrgAvatar label={active?.name ?? account.name ?? account.email ?? name} imageUrl={active === null ? account.imageUrl : active.imageUrl} size="sm" square={active !== null} />
              <span className="min-w-0 flex-1 truncate text-left">{name}</span>
              <ChevronsUpDown className="text-fg-faint" aria-hidden />
            </Button>
          </MenuTrigger>
          <MenuContent align="start" label={LIBRARY} className="w-72">
            <TenantOptions account={account} busy={busy} personal={personal} onPick={(orgId) => void pick(orgId).then(() => setOpen(false))} />
          </MenuContent>
        </Menu>
        <p className="text-xs text-fg-subtle" data-tenant-note>
          Uploads, SOPs and the workspace pages use {name}.{personal && ' Personal and organization libraries are separate.'}
        </p>
        {active !== null && (
          <div>
            <ManageOrganizationButton variant="button" />
          </div>
        )}
      </div>
    </div>
  );
}
