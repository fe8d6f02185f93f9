import { type Account, active_organization_name, read_account } from '../../common/cloud/account';
import { can_switch_to, cannot_switch_text, is_other_tenant, switch_question, type TenantPlace, tenant_place_name } from '../../common/cloud/tenant';
import { error_text } from '../../common/error_text';

export const SWITCH_FAILED = 'Could not switch';

/** What the organisation check needs of the window: a question, the switch, and its notifications. */
export interface TenantSwitcher {
  /** Asks the question; true when the user agrees. */
  confirm(question: string): Promise<boolean>;
  /** The account the core answers after switching. */
  setActiveTenant(orgId: string | null): Promise<unknown>;
  success(text: string): void;
  error(text: string): void;
}

/**
 * Whether an action on a web copy may go on: at once when the copy is where the account works;
 * else after the user agreed to switch there and the switch succeeded. A copy the account cannot
 * reach is explained and refused.
 */
export async function confirmTenantFor(account: Account | null, copy: TenantPlace | null, switcher: TenantSwitcher): Promise<boolean> {
  if (copy === null || !is_other_tenant(account, copy)) return true;
  const name = tenant_place_name(account, copy);
  if (!can_switch_to(account, copy)) {
    switcher.error(cannot_switch_text(account, name));
    return false;
  }
  if (!(await switcher.confirm(switch_question(name)))) return false;
  try {
    const switched = read_account(await switcher.setActiveTenant(copy.orgId));
    switcher.success(`Switched to ${active_organization_name(switched)}`);
    return true;
  } catch (error) {
    switcher.error(error_text(error, SWITCH_FAILED));
    return false;
  }
}
