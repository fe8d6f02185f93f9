import { describe, expect, it } from 'vitest';
import { type Account, SIGNED_OUT, tenant_scope_key } from './account';

const MEMBER: Account = {
  ...SIGNED_OUT,
  signedIn: true,
  organizationsEnabled: true,
  organizations: [
    { id: 'org_a', name: 'Acme', role: 'org:admin' },
    { id: 'org_b', name: 'Bolt', role: null },
  ],
  activeOrgId: 'org_b',
};

describe('tenant_scope_key', () => {
  it.each<[string, Account | null, string]>([
    ['nothing known yet', null, 'legacy'],
    ['signed out, even with an organisation remembered', { ...MEMBER, signedIn: false }, 'legacy'],
    ['organisations off, whatever the active id says', { ...MEMBER, organizationsEnabled: false }, 'legacy'],
    ['an active organisation of the account', MEMBER, 'org:org_b'],
    ['no active organisation', { ...MEMBER, activeOrgId: null }, 'personal'],
    ['an active id the account does not list', { ...MEMBER, activeOrgId: 'org_gone' }, 'personal'],
  ])('gives the scope of %s', (_case, account, key) => {
    expect(tenant_scope_key(account)).toBe(key);
  });
});
