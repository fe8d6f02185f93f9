import { type Account, active_organization } from '../../common/cloud/account';
import { non_empty_text } from '../../common/record_values';

/** What the organisation-only rules say of the signed-in person. */
export interface OrgOnlyState {
  readonly orgOnly: boolean;
  /** Whether the personal library holds anything; null while unknown. */
  readonly personalHasContent: boolean | null;
  readonly defaultOrgId: string | null;
  /** The person the browser-stored choices belong to; null without an e-mail. */
  readonly personKey: string | null;
}

export const NOT_ORG_ONLY: OrgOnlyState = { orgOnly: false, personalHasContent: null, defaultOrgId: null, personKey: null };

/** One organisation of an "organizations:mine" reply, as the banner reads it. */
export interface MyOrganization {
  readonly name: string | null;
  readonly active: boolean;
}

/** The reply of "organizations:mine", each malformed field read as absent. */
export interface MyOrganizations {
  readonly orgOnly: boolean;
  readonly personKey: string | null;
  readonly personal: { readonly hasContent: boolean | null; readonly movable: boolean } | null;
  readonly defaultOrgId: string | null;
  readonly organizations: readonly MyOrganization[];
}

function record(value: unknown): Readonly<Record<string, unknown>> | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

/** The reply as the rules read it; null for a reply that is no record (a failure counts as none). */
export function read_my_organizations(reply: unknown): MyOrganizations | null {
  const answer = record(reply);
  if (answer === null) return null;
  const personal = record(answer.personal);
  const organizations = Array.isArray(answer.organizations) ? answer.organizations : [];
  return {
    orgOnly: answer.orgOnly === true,
    personKey: non_empty_text(answer.personKey),
    personal:
      personal === null
        ? null
        : { hasContent: typeof personal.hasContent === 'boolean' ? personal.hasContent : null, movable: personal.movable === true },
    defaultOrgId: non_empty_text(answer.defaultOrgId),
    organizations: organizations.flatMap((entry: unknown) => {
      const organization = record(entry);
      return organization === null ? [] : [{ name: non_empty_text(organization.name), active: organization.active === true }];
    }),
  };
}

/** "email:" and the account's e-mail in lower case; null without one. */
export function person_key(account: Account | null): string | null {
  const email = account?.email?.trim() ?? '';
  return email === '' ? null : `email:${email.toLowerCase()}`;
}

/** Set ("1") when the person chose the Personal account themselves. */
export function personal_chosen_key(personKey: string): string {
  return `vantorix.orgOnly.personalChosen:${personKey}`;
}

/** Set ("1") when the person dismissed the banner that offers to move their personal items. */
export function move_banner_dismissed_key(personKey: string): string {
  return `vantorix.orgOnly.moveBannerDismissed:${personKey}`;
}

/** The state of an organisation-only workspace from the backend's reply, null when it did not answer. */
export function org_only_state(reply: MyOrganizations | null, personKey: string | null): OrgOnlyState {
  return { orgOnly: true, personalHasContent: reply?.personal?.hasContent ?? null, defaultOrgId: reply?.defaultOrgId ?? null, personKey };
}

/** Where the automatic switch goes: the backend's default, else the first organisation the person owns, else the first; null for none. */
export function auto_switch_target(reply: MyOrganizations | null, account: Account): string | null {
  if (reply?.defaultOrgId != null) return reply.defaultOrgId;
  const owned = account.organizations.find((organization) => organization.role === 'owner');
  return owned?.id ?? account.organizations[0]?.id ?? null;
}

/** Whether the Personal account is offered: always, unless organisation-only, where only when it holds something or is in use. */
export function show_personal_option(account: Account | null, state: OrgOnlyState): boolean {
  if (!state.orgOnly) return true;
  return (account?.organizations.length ?? 0) === 0 || state.personalHasContent === true || active_organization(account) === null;
}
