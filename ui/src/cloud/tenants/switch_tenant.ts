import { active_organization_name, read_account } from '../../common/cloud/account';
import { error_text } from '../../common/error_text';
import type { SafeStorage } from '../../common/safe_storage';
import { toast } from '../../common/ui/toast';
import { type OrgOnlyState, personal_chosen_key } from './org_only_model';

const SWITCH_FAILED = 'Could not switch';

/** What a switch needs of the window: the core's `set_active_tenant` and the browser storage. */
export interface TenantSwitchServices {
  readonly setActiveTenant: (orgId: string | null) => Promise<unknown>;
  readonly storage: SafeStorage;
}

/**
 * Moves the account to another organisation (null: the Personal account). In an
 * organisation-only workspace it remembers whether the person chose Personal themselves, so the
 * automatic switch leaves that choice alone. The outcome is a notification.
 */
export async function switch_tenant(next: string | null, current: string | null, state: OrgOnlyState, services: TenantSwitchServices): Promise<void> {
  if (next === current) return;
  if (state.orgOnly && state.personKey !== null) services.storage.write(personal_chosen_key(state.personKey), next === null ? '1' : null);
  try {
    const account = read_account(await services.setActiveTenant(next));
    toast.success(`Switched to ${active_organization_name(account)}`);
  } catch (error) {
    toast.error(error_text(error, SWITCH_FAILED) || SWITCH_FAILED);
  }
}
