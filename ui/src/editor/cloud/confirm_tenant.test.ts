import { describe, expect, it } from 'vitest';
import { type Account, SIGNED_OUT } from '../../common/cloud/account';
import type { TenantPlace } from '../../common/cloud/tenant';
import { member } from '../../common/cloud/testing/accounts';
import { confirmTenantFor, type TenantSwitcher } from './confirm_tenant';

const IN_ACME = member('org_a');

function switcher(answer: boolean, reply: () => Promise<unknown>) {
  const said: string[] = [];
  const fake: TenantSwitcher = {
    confirm: async (question) => (said.push(`ask ${question}`), answer),
    setActiveTenant: (orgId) => (said.push(`switch ${orgId}`), reply()),
    success: (text) => said.push(`success ${text}`),
    error: (text) => said.push(`error ${text}`),
  };
  return { fake, said };
}

const switched = (activeOrgId: string | null) => async () => ({ ...IN_ACME, activeOrgId });

describe('the organisation check before acting on a web copy', () => {
  it.each<[string, TenantPlace | null, Account | null]>([
    ['no copy', null, IN_ACME],
    ['a copy in the active organisation', { orgId: 'org_a', orgName: 'Acme' }, IN_ACME],
    ['a personal copy with organisations off', { orgId: null, orgName: null }, { ...IN_ACME, organizationsEnabled: false }],
    ['any copy while signed out', { orgId: 'org_b', orgName: 'Bolt' }, SIGNED_OUT],
  ])('goes on without asking for %s', async (_case, copy, account) => {
    const { fake, said } = switcher(false, switched(null));
    expect(await confirmTenantFor(account, copy, fake)).toBe(true);
    expect(said).toEqual([]);
  });

  it.each<[string, TenantPlace, boolean, () => Promise<unknown>, boolean, string[]]>([
    ['switches to the copy organisation when the user agrees', { orgId: 'org_b', orgName: null }, true, switched('org_b'), true, ['ask This was uploaded to Bolt. Switch to it?', 'switch org_b', 'success Switched to Bolt']],
    ['switches to the personal library for a personal copy', { orgId: null, orgName: null }, true, switched(null), true, ['ask This was uploaded to your Personal account. Switch to it?', 'switch null', 'success Switched to Personal']],
    ['stops when the user declines', { orgId: 'org_b', orgName: null }, false, switched('org_b'), false, ['ask This was uploaded to Bolt. Switch to it?']],
    ['shows the core sentence of a failed switch', { orgId: 'org_b', orgName: null }, true, () => Promise.reject('Vantorix is offline'), false, ['ask This was uploaded to Bolt. Switch to it?', 'switch org_b', 'error Vantorix is offline']],
    ['falls back to its own sentence', { orgId: 'org_b', orgName: null }, true, () => Promise.reject({}), false, ['ask This was uploaded to Bolt. Switch to it?', 'switch org_b', 'error Could not switch']],
    ['explains an organisation the account left', { orgId: 'org_z', orgName: 'Zeta' }, true, switched('org_z'), false, ['error This was uploaded to Zeta, which this account no longer belongs to.']],
  ])('%s', async (_case, copy, answer, reply, expected, lines) => {
    const { fake, said } = switcher(answer, reply);
    expect(await confirmTenantFor(IN_ACME, copy, fake)).toBe(expected);
    expect(said).toEqual(lines);
  });
});
