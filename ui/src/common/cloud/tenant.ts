import { type Account, active_organization, has_organizations } from './account';

/** Where a cloud item was uploaded: an organisation's id and the name it had then; no id is the personal library. */
export interface TenantPlace {
  readonly orgId: string | null;
  readonly orgName: string | null;
}

const PERSONAL_PLACE = 'your Personal account';
const UNKNOWN_ORGANIZATION = 'another organization';

/** The organisation the account works in now; null for the personal library. */
export function active_organization_id(account: Account | null): string | null {
  return active_organization(account)?.id ?? null;
}

/** Signed in, and the item lives in another place than the one the account works in. */
export function is_other_tenant(account: Account | null, place: TenantPlace): boolean {
  return account !== null && account.signedIn && place.orgId !== active_organization_id(account);
}

/** The item's place as the user knows it: the organisation's current name, else the name stored with the item. */
export function tenant_place_name(account: Account | null, place: TenantPlace): string {
  if (place.orgId === null) return PERSONAL_PLACE;
  const current = account?.organizations.find((organization) => organization.id === place.orgId);
  return current?.name ?? place.orgName ?? UNKNOWN_ORGANIZATION;
}

/** Whether the account could move to the item's place: the personal library, or one of its organisations. */
export function can_switch_to(account: Account | null, place: TenantPlace): boolean {
  if (account === null || !has_organizations(account)) return false;
  return place.orgId === null || account.organizations.some((organization) => organization.id === place.orgId);
}

export function switch_question(name: string): string {
  return `This was uploaded to ${name}. Switch to it?`;
}

/** Why the account cannot move to the item's place. */
export function cannot_switch_text(account: Account | null, name: string): string {
  return has_organizations(account)
    ? `This was uploaded to ${name}, which this account no longer belongs to.`
    : `This was uploaded to ${name}. Turn on Organizations in Settings → Server to switch to it.`;
}
