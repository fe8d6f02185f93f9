import { ExternalLink, LogIn, LogOut } from 'lucide-react';
import { account_menu_items } from '../../cloud/account_menu_items';
import { active_organization_name, has_organizations } from '../../common/cloud/account';
import { useCloud } from '../../common/cloud/cloud_context';
import { web_switch_on } from '../../common/cloud/web_switches';
import { SIGN_IN_LABEL } from '../../common/cloud/sign_in_button';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { Menu, MenuContent, MenuItem, MenuSeparator, MenuTrigger } from '../../common/ui/menu';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { Tooltip } from '../../common/ui/tooltip';
import { app_config } from '../../desktop/app_config';
import type { RouteName } from '../../desktop/router/route';
import { ACCOUNT_MENU_ICONS } from './frame_icons';
import { useOpenNavTarget } from './use_nav_target';
import { useWebSwitches } from '../../common/cloud/use_web_switches';

export interface AccountMenuProps {
  readonly isAdmin: boolean;
  readonly routeName: RouteName;
}

/** The account control at the right of the top bar: the sign-in button, or the account's menu. */
export function AccountMenu({ isAdmin, routeName }: AccountMenuProps) {
  const cloud = useCloud();
  const openNavTarget = useOpenNavTarget();
  const switches = useWebSwitches(cloud.settings?.webUrl);

  if (cloud.status !== 'signedIn') {
    return (
      <Button variant="outline" data-account-sign-in onClick={cloud.signIn}>
        {cloud.status === 'checking' ? <Spinner size="sm" /> : <LogIn />}
        {SIGN_IN_LABEL}
      </Button>
    );
  }

  const account = cloud.account;
  const who = account?.name ?? account?.email ?? 'Signed in';
  const withOrganizations = has_organizations(account);
  const spoken = `${who} · ${withOrganizations ? active_organization_name(account) : 'Signed in to Vantorix'}`;
  const items = account_menu_items(account, {
    isAdmin,
    adminSettingsOn: app_config.features.adminSettings,
    storageOn: web_switch_on(switches, 'storageUsage', 'strict'),
  });
  const signOut = () => cloud.signOut().catch((error: unknown) => toast.error(error_text(error)));

  return (
    <Menu>
      <Tooltip content={`${who} · account menu`} side="bottom" align="end">
        <MenuTrigger asChild>
          <button
            type="button"
            aria-label="Account menu"
            className={cn(
              'flex size-9 shrink-0 items-center justify-center rounded-full text-sm font-semibold transition-colors',
              routeName === 'admin' ? 'bg-primary text-primary-fg' : 'bg-surface-sunken text-fg hover:bg-surface-hover',
            )}
          >
            <span aria-hidden>{who.charAt(0).toUpperCase()}</span>
            <span className="sr-only">{spoken}</span>
          </button>
        </MenuTrigger>
      </Tooltip>
      <MenuContent align="end" sideOffset={8} className="w-menu">
        <div className="flex flex-col gap-0.5 px-2 py-2">
          <span className="truncate text-sm font-semibold text-fg">{account?.name ?? 'Your account'}</span>
          {account?.email != null && <span className="truncate text-xs text-fg-subtle">{account.email}</span>}
          {withOrganizations && <span className="truncate text-xs text-fg-subtle">{active_organization_name(account)}</span>}
        </div>
        <MenuSeparator />
        {items.map((item) => {
          const Icon = ACCOUNT_MENU_ICONS[item.icon];
          const isWeb = item.target.kind === 'web';
          return (
            <MenuItem
              key={item.id}
              icon={<Icon />}
              trailing={isWeb ? <ExternalLink className="size-3.5" /> : undefined}
              title={isWeb ? `Opens ${item.label} on Vantorix in your browser` : undefined}
              onSelect={() => openNavTarget(item.target)}
            >
              {item.label}
            </MenuItem>
          );
        })}
        <MenuSeparator />
        <MenuItem icon={<LogOut />} onSelect={() => void signOut()}>
          Sign out
        </MenuItem>
      </MenuContent>
    </Menu>
  );
}
