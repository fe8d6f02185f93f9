import { describe, expect, it } from 'vitest';
import { type Account, SIGNED_OUT } from './account';
import { member } from './testing/accounts';
import { can_switch_to, cannot_switch_text, is_other_tenant, type TenantPlace, tenant_place_name } from './tenant';

const MEMBER = member('org_b');
const PERSONAL: TenantPlace = { orgId: null, orgName: null };
const IN_ACME: TenantPlace = { orgId: 'org_a', orgName: 'Acme Old' };
const IN_BOLT: TenantPlace = { orgId: 'org_b', orgName: null };
const GONE: TenantPlace = { orgId: 'org_gone', orgName: 'Gone Inc' };

describe('the place of a cloud item against the account', () => {
  it.each<[string, Account | null, TenantPlace, boolean, boolean]>([
    // case, account, place, other tenant, can switch
    ['nothing known', null, IN_ACME, false, false],
    ['signed out', { ...MEMBER, signedIn: false }, IN_ACME, false, false],
    ['the active organisation', MEMBER, IN_BOLT, false, true],
    ['another organisation of the account', MEMBER, IN_ACME, true, true],
    ['a personal item while in an organisation', MEMBER, PERSONAL, true, true],
    ['an organisation the account left', MEMBER, GONE, true, false],
    ['an organisation item with organisations off', { ...MEMBER, organizationsEnabled: false }, IN_BOLT, true, false],
    ['a personal item with organisations off', { ...MEMBER, organizationsEnabled: false }, PERSONAL, false, false],
    ['an active id the account does not list counts as personal', { ...MEMBER, activeOrgId: 'org_x' }, PERSONAL, false, true],
  ])('%s', (_case, account, place, other, canSwitch) => {
    expect(is_other_tenant(account, place)).toBe(other);
    expect(can_switch_to(account, place)).toBe(canSwitch);
  });

  it.each<[TenantPlace, Account | null, string]>([
    [PERSONAL, MEMBER, 'your Personal account'],
    [IN_ACME, MEMBER, 'Acme'],
    [IN_ACME, SIGNED_OUT, 'Acme Old'],
    [{ orgId: 'org_x', orgName: null }, MEMBER, 'another organization'],
  ])('names %j as the user knows it', (place, account, name) => {
    expect(tenant_place_name(account, place)).toBe(name);
  });

  it('explains a refused switch by whether organisations are on', () => {
    expect(cannot_switch_text(MEMBER, 'Gone Inc')).toBe('This was uploaded to Gone Inc, which this account no longer belongs to.');
    expect(cannot_switch_text({ ...MEMBER, organizationsEnabled: false }, 'Bolt')).toBe('This was uploaded to Bolt. Turn on Organizations in Settings → Server to switch to it.');
  });
});
