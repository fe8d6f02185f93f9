import { type Account, SIGNED_OUT } from '../account';

/** A signed-in account without organisations. */
export const ALICE: Account = { ...SIGNED_OUT, signedIn: true, name: 'Alice', email: 'alice@example.com' };

/** Alice with organisations on, a member of Acme (`org_a`) and Bolt (`org_b`), working in `activeOrgId`. */
export function member(activeOrgId: string | null): Account {
  return {
    ...ALICE,
    organizationsEnabled: true,
    organizations: [
      { id: 'org_a', name: 'Acme', role: null },
      { id: 'org_b', name: 'Bolt', role: null },
    ],
    activeOrgId,
  };
}
