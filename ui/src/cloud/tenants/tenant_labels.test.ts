import { describe, expect, it } from 'vitest';
import { type Account, SIGNED_OUT } from '../../common/cloud/account';
import { auto_switch_target, NOT_ORG_ONLY, type OrgOnlyState, person_key, read_my_organizations, show_personal_option } from './org_only_model';
import { initials, role_label } from './tenant_labels';

describe('names on avatars and options', () => {
  it.each([
    ['Ada Lovelace', 'AL'],
    ['  ada  ', 'A'],
    ['ada byron lovelace', 'AL'],
    ['   ', '?'],
    ['', '?'],
    ['\u00e9mile zola', '\u00c9Z'],
    ['😀 Team', '😀T'],
  ])('initials of %j are %j', (name, expected) => expect(initials(name)).toBe(expected));

  it.each<[string | null, string]>([
    ['org:admin', 'Admin'],
    ['owner', 'Owner'],
    ['org:billing_manager', 'Billing manager'],
    ['a:b:c', 'C'],
    ['', 'Member'],
    ['org:', 'Member'],
    [null, 'Member'],
  ])('role %j reads %j', (role, expected) => expect(role_label(role)).toBe(expected));
});

const MEMBER: Account = {
  ...SIGNED_OUT,
  signedIn: true,
  email: 'Ada@Example.TEST',
  organizationsEnabled: true,
  organizations: [
    { id: 'o1', name: 'Acme', role: 'member' },
    { id: 'o2', name: 'Bolt', role: 'owner' },
  ],
  activeOrgId: 'o1',
};
const ORG_ONLY: OrgOnlyState = { orgOnly: true, personalHasContent: false, defaultOrgId: null, personKey: 'email:ada@example.test' };

describe('the organisation-only rules', () => {
  it.each<[string, Account, OrgOnlyState, boolean]>([
    ['without organisation-only', MEMBER, NOT_ORG_ONLY, true],
    ['organisation-only, in an organisation, nothing personal', MEMBER, ORG_ONLY, false],
    ['organisation-only with personal content', MEMBER, { ...ORG_ONLY, personalHasContent: true }, true],
    ['organisation-only with content unknown', MEMBER, { ...ORG_ONLY, personalHasContent: null }, false],
    ['organisation-only while Personal is active', { ...MEMBER, activeOrgId: null }, ORG_ONLY, true],
    ['organisation-only with an active id not in the list', { ...MEMBER, activeOrgId: 'gone' }, ORG_ONLY, true],
    ['organisation-only without organisations', { ...MEMBER, organizations: [] }, ORG_ONLY, true],
  ])('offers the Personal account %s: %s', (_case, account, state, shown) => {
    expect(show_personal_option(account, state)).toBe(shown);
  });

  it.each<[string, unknown, Account, string | null]>([
    ["the backend's default", { defaultOrgId: 'o1' }, MEMBER, 'o1'],
    ['the first owned organisation', { defaultOrgId: null }, MEMBER, 'o2'],
    ['the first organisation when none is owned', null, { ...MEMBER, organizations: [{ id: 'o1', name: 'Acme', role: null }] }, 'o1'],
    ['none without organisations', { defaultOrgId: '' }, { ...MEMBER, organizations: [] }, null],
  ])('switches automatically to %s', (_case, reply, account, target) => {
    expect(auto_switch_target(read_my_organizations(reply), account)).toBe(target);
  });

  it('reads odd replies field by field and keys the person by their e-mail in lower case', () => {
    expect(read_my_organizations('nope')).toBeNull();
    expect(
      read_my_organizations({ orgOnly: 'yes', personKey: 7, personal: { hasContent: 'x', movable: 1 }, organizations: [{ orgId: 'o1', active: true }, { name: 'Acme' }, null] }),
    ).toEqual({
      orgOnly: false,
      personKey: null,
      personal: { hasContent: null, movable: false },
      defaultOrgId: null,
      organizations: [
        { name: null, active: true },
        { name: 'Acme', active: false },
      ],
    });
    expect(person_key(MEMBER)).toBe('email:ada@example.test');
    expect(person_key({ ...MEMBER, email: '  ' })).toBeNull();
    expect(person_key(null)).toBeNull();
  });
});
