/** One organisation of the account, as the core's account record lists it. */
export interface Organization {
  readonly id: string;
  readonly name: string;
  readonly role: string | null;
  /** The organisation's picture; absent or null without one. */
  readonly imageUrl?: string | null;
}

/** What the interface knows of the signed-in user, read from the core's account record. */
export interface Account {
  readonly signedIn: boolean;
  readonly name: string | null;
  readonly email: string | null;
  /** The user's picture; absent or null without one. */
  readonly imageUrl?: string | null;
  readonly organizationsEnabled: boolean;
  readonly organizations: readonly Organization[];
  readonly activeOrgId: string | null;
}

export const SIGNED_OUT: Account = {
  signedIn: false,
  name: null,
  email: null,
  organizationsEnabled: false,
  organizations: [],
  activeOrgId: null,
};

function textOrNull(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

function readOrganization(value: unknown): Organization | null {
  if (typeof value !== 'object' || value === null) return null;
  const { id, name, role, imageUrl } = value as Record<string, unknown>;
  if (typeof id !== 'string' || typeof name !== 'string') return null;
  return { id, name, role: textOrNull(role), imageUrl: textOrNull(imageUrl) };
}

/**
 * The account of a core reply or "vantorix-account" payload; null when it is no account record at
 * all (an empty reply), so the caller decides what that means. Malformed fields read as absent.
 */
export function read_account(value: unknown): Account | null {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const record = value as Record<string, unknown>;
  const organizations = Array.isArray(record.organizations) ? record.organizations.map(readOrganization) : [];
  return {
    signedIn: record.signedIn === true,
    name: textOrNull(record.name),
    email: textOrNull(record.email),
    imageUrl: textOrNull(record.imageUrl),
    organizationsEnabled: record.organizationsEnabled === true,
    organizations: organizations.filter((organization) => organization !== null),
    activeOrgId: textOrNull(record.activeOrgId),
  };
}

/** Signed in, organisations enabled and a member of at least one. */
export function has_organizations(account: Account | null): boolean {
  return account !== null && account.signedIn && account.organizationsEnabled && account.organizations.length > 0;
}

/** The active organisation, while organisations are on and it is one of the account's. */
export function active_organization(account: Account | null): Organization | null {
  if (account === null || !account.signedIn || !account.organizationsEnabled) return null;
  return account.organizations.find((organization) => organization.id === account.activeOrgId) ?? null;
}

export const PERSONAL = 'Personal';

/** The active organisation's name, else "Personal". */
export function active_organization_name(account: Account | null): string {
  return active_organization(account)?.name ?? PERSONAL;
}

/**
 * The organisation scope one backend client serves: "legacy" while signed out or with
 * organisations off, "org:" and the id while an organisation of the account is active, else
 * "personal".
 */
export function tenant_scope_key(account: Account | null): string {
  if (account === null || !account.signedIn || !account.organizationsEnabled) return 'legacy';
  const organization = active_organization(account);
  return organization === null ? 'personal' : `org:${organization.id}`;
}
