import { active_organization, type Account } from '../common/cloud/account';
import type { NavTarget } from './nav_target';

export type AccountMenuIcon = 'account' | 'notifications' | 'agents' | 'storage' | 'organization' | 'admin';

export interface AccountMenuItem {
  readonly id: AccountMenuIcon;
  readonly label: string;
  readonly icon: AccountMenuIcon;
  readonly target: NavTarget;
}

const ADMIN_ROLES = new Set(['org:admin', 'admin']);

export interface AccountMenuOptions {
  /** The backend says the user is an administrator. */
  readonly isAdmin: boolean;
  /** The `adminSettings` flag of the build. */
  readonly adminSettingsOn: boolean;
  /** The web application's "storageUsage" switch. */
  readonly storageOn: boolean;
}

/** The account menu's entries, in order; none when not signed in. */
export function account_menu_items(
  account: Account | null,
  { isAdmin, adminSettingsOn, storageOn }: AccountMenuOptions,
): readonly AccountMenuItem[] {
  if (account === null || !account.signedIn) return [];
  const role = active_organization(account)?.role ?? null;
  const items: (AccountMenuItem | false)[] = [
    { id: 'account', label: 'Account settings', icon: 'account', target: { kind: 'settings', section: 'account' } },
    { id: 'notifications', label: 'Notifications', icon: 'notifications', target: { kind: 'web', path: '/settings/notifications' } },
    { id: 'agents', label: 'AI agents', icon: 'agents', target: { kind: 'settings', section: 'agents' } },
    storageOn && { id: 'storage', label: 'Storage', icon: 'storage', target: { kind: 'settings', section: 'storage' } },
    role !== null &&
      ADMIN_ROLES.has(role) && {
        id: 'organization',
        label: 'Organization settings',
        icon: 'organization',
        target: { kind: 'web', path: '/settings/organization' },
      },
    adminSettingsOn && isAdmin && { id: 'admin', label: 'Admin settings', icon: 'admin', target: { kind: 'screen', route: 'admin' } },
  ];
  return items.filter((item) => item !== false);
}
