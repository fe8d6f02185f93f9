import { LogIn, LogOut } from 'lucide-react';
import { StorageUsage } from '../../cloud/storage/storage_usage';
import { TenantSettings } from '../../cloud/tenants/tenant_settings';
import { useCloud } from '../../common/cloud/cloud_context';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { toast } from '../../common/ui/toast';
import { SettingsHeading } from '../../common/ui/settings_section';

/** Who is signed in to Vantorix, with sign-in or sign-out, the library uploads go to and the storage it uses. */
export function AccountSection() {
  const { account, status, signIn, signOut } = useCloud();
  const signedIn = account?.signedIn === true;
  return (
    <div className="flex flex-col pb-5">
      <SettingsHeading title="Vantorix account" />
      <div className="mx-5 flex items-center justify-between gap-4 rounded-lg border border-line px-4 py-3">
        {signedIn ? (
          <div className="flex min-w-0 flex-col gap-0.5">
            <p className="truncate text-sm font-medium text-fg">{account?.name ?? 'Signed in'}</p>
            {account?.email !== null && account?.email !== undefined && <p className="truncate text-xs text-fg-subtle">{account.email}</p>}
          </div>
        ) : (
          <p className="text-sm text-fg-muted">{status === 'checking' ? 'Checking…' : 'Not signed in'}</p>
        )}
        {signedIn ? (
          <Button size="sm" onClick={() => void signOut().catch((error: unknown) => toast.error(error_text(error)))}>
            <LogOut aria-hidden />
            Sign out
          </Button>
        ) : (
          <Button variant="primary" size="sm" onClick={signIn}>
            <LogIn aria-hidden />
            Sign in
          </Button>
        )}
      </div>
      <TenantSettings account={account} />
      {signedIn && (
        <div id="settings-storage" className="scroll-mt-4">
          <StorageUsage />
        </div>
      )}
    </div>
  );
}
