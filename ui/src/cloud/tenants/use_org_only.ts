import { useEffect, useRef, useState } from 'react';
import { type Account, active_organization } from '../../common/cloud/account';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { SafeStorage } from '../../common/safe_storage';
import { useWindowServices } from '../../desktop/window_context';
import { useWebFeature } from '../../common/cloud/use_web_switches';
import {
  auto_switch_target,
  NOT_ORG_ONLY,
  org_only_state,
  type OrgOnlyState,
  person_key,
  personal_chosen_key,
  read_my_organizations,
} from './org_only_model';

export const MY_ORGANIZATIONS = 'organizations:mine';

/** The browser storage of the organisation-only choices; its failures read as "not set". */
export function useOrgOnlyStorage(): SafeStorage {
  const [storage] = useState(() => new SafeStorage(() => window.localStorage));
  return storage;
}

/**
 * The organisation-only rules for the account. With `act` (the header's switcher only) it also
 * turns organisations on and then moves the person from the Personal account to the default
 * organisation, once per window and never over their own choice of Personal.
 */
export function useOrgOnly(account: Account | null, { act }: { readonly act: boolean }): OrgOnlyState {
  const cloud = useCloud();
  const { desktop_api } = useWindowServices();
  const storage = useOrgOnlyStorage();
  const signedIn = account?.signedIn === true;
  const orgOnly = useWebFeature(signedIn ? cloud.settings?.webUrl : null, 'orgOnlyAccounts', 'strict') && signedIn;
  const currentOrgId = active_organization(account)?.id ?? null;
  const query = useOptionalQuery(orgOnly && backend_ready(cloud) ? cloud.client : null, MY_ORGANIZATIONS, {}, currentOrgId);
  const loaded = query.status !== 'pending';
  const reply = query.status === 'answered' ? read_my_organizations(query.answer) : null;
  const personKey = person_key(account);
  const { settings, orgOnlyLatch: latch } = cloud;
  // The account organisations were turned on for: until the core announces the account that has
  // them, a render in between must not save them a second time.
  const turnedOnFor = useRef<Account | null>(null);

  useEffect(() => {
    if (!act || account === null || !signedIn || !orgOnly || latch.is_set) return;
    if (!account.organizationsEnabled) {
      if (settings === null || turnedOnFor.current === account) return;
      turnedOnFor.current = account;
      latch.set();
      // A failure leaves the flag set: the next window start tries again, this one never loops.
      desktop_api.saveSettings({ ...settings, organizations: true }).then(
        () => latch.clear(),
        () => undefined,
      );
      return;
    }
    if (!loaded) return;
    const target = auto_switch_target(reply, account);
    const chosePersonal = personKey !== null && storage.text(personal_chosen_key(personKey)) === '1';
    if (currentOrgId !== null || target === null || chosePersonal) return;
    latch.set();
    // The core announces the new account; a refused switch leaves the person where they are.
    desktop_api.setActiveTenant(target).catch(() => undefined);
  }, [act, account, signedIn, orgOnly, latch, settings, loaded, reply, personKey, storage, currentOrgId, desktop_api]);

  return orgOnly ? org_only_state(reply, personKey) : NOT_ORG_ONLY;
}
