import { useState } from 'react';
import { type Account, active_organization } from '../../common/cloud/account';
import { useWindowServices } from '../../desktop/window_context';
import type { OrgOnlyState } from './org_only_model';
import { switch_tenant } from './switch_tenant';
import { PERSONAL_OPTION } from './tenant_options';
import { useOrgOnlyStorage } from './use_org_only';

/** The switch that a tenant menu runs: the option being switched to, and `pick`, which resolves once the switch is over. */
export function useTenantPicker(account: Account | null, state: OrgOnlyState) {
  const { desktop_api } = useWindowServices();
  const storage = useOrgOnlyStorage();
  const [busy, setBusy] = useState<string | null>(null);
  const pick = async (orgId: string | null) => {
    setBusy(orgId ?? PERSONAL_OPTION);
    try {
      await switch_tenant(orgId, active_organization(account)?.id ?? null, state, { setActiveTenant: (id) => desktop_api.setActiveTenant(id), storage });
    } finally {
      setBusy(null);
    }
  };
  return { busy, pick };
}
