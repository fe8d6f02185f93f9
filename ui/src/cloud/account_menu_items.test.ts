import { describe, expect, it } from 'vitest';
import { type Account, SIGNED_OUT } from '../common/cloud/account';
import { account_menu_items } from './account_menu_items';

const SIGNED_IN: Account = { ...SIGNED_OUT, signedIn: true, name: 'Ada', email: 'ada@example.test' };
const WITH_ORG = (role: string | null): Account => ({
  ...SIGNED_IN,
  organizationsEnabled: true,
  organizations: [{ id: 'o1', name: 'Acme', role }],
  activeOrgId: 'o1',
});
const NONE = { isAdmin: false, adminSettingsOn: false, storageOn: false };

describe('account_menu_items', () => {
  it.each<[string, Account | null, typeof NONE, string[]]>([
    ['unknown account', null, { isAdmin: true, adminSettingsOn: true, storageOn: true }, []],
    ['signed out', SIGNED_OUT, { isAdmin: true, adminSettingsOn: true, storageOn: true }, []],
    ['signed in', SIGNED_IN, NONE, ['account', 'notifications', 'agents']],
    ['with storage', SIGNED_IN, { ...NONE, storageOn: true }, ['account', 'notifications', 'agents', 'storage']],
    ['an org admin', WITH_ORG('org:admin'), NONE, ['account', 'notifications', 'agents', 'organization']],
    ['an admin', WITH_ORG('admin'), NONE, ['account', 'notifications', 'agents', 'organization']],
    ['an org member', WITH_ORG('org:member'), NONE, ['account', 'notifications', 'agents']],
    ['an admin role while organisations are off', { ...WITH_ORG('admin'), organizationsEnabled: false }, NONE, ['account', 'notifications', 'agents']],
    ['an admin role of an organisation not active', { ...WITH_ORG('admin'), activeOrgId: 'o2' }, NONE, ['account', 'notifications', 'agents']],
    ['an administrator without the flag', SIGNED_IN, { ...NONE, isAdmin: true }, ['account', 'notifications', 'agents']],
    ['the flag without an administrator', SIGNED_IN, { ...NONE, adminSettingsOn: true }, ['account', 'notifications', 'agents']],
    [
      'everything',
      WITH_ORG('org:admin'),
      { isAdmin: true, adminSettingsOn: true, storageOn: true },
      ['account', 'notifications', 'agents', 'storage', 'organization', 'admin'],
    ],
  ])('%s', (_, account, options, ids) => {
    expect(account_menu_items(account, options).map((item) => item.id)).toEqual(ids);
  });

  it('gives each entry its label, icon key and target', () => {
    const items = account_menu_items(WITH_ORG('admin'), { isAdmin: true, adminSettingsOn: true, storageOn: true });
    expect(items.map(({ label, icon, target }) => [label, icon, target])).toEqual([
      ['Account settings', 'account', { kind: 'settings', section: 'account' }],
      ['Notifications', 'notifications', { kind: 'web', path: '/settings/notifications' }],
      ['AI agents', 'agents', { kind: 'settings', section: 'agents' }],
      ['Storage', 'storage', { kind: 'settings', section: 'storage' }],
      ['Organization settings', 'organization', { kind: 'web', path: '/settings/organization' }],
      ['Admin settings', 'admin', { kind: 'screen', route: 'admin' }],
    ]);
  });
});
