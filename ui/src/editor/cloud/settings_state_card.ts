import type { Account } from '../../common/cloud/account';
import { can_switch_to, cannot_switch_text, tenant_place_name } from '../../common/cloud/tenant';
import { PERSONAL } from '../../common/cloud/account';
import { site_name, UNREACHABLE, type PanelStatus } from './video_settings_model';

/** A piece of a card's text; a `strong` piece is drawn in bold. */
export type CardText = string | { readonly strong: string };

export type CardAction =
  | { readonly kind: 'signIn'; readonly label: string }
  | { readonly kind: 'switch'; readonly label: string; readonly orgId: string | null; readonly target: string }
  | { readonly kind: 'retry'; readonly label: string };

/** What the Share and Activity tabs show instead of their content while the copy is not ready. */
export type StateCard =
  | { readonly kind: 'loading' }
  | { readonly kind: 'card'; readonly title: string; readonly text: readonly CardText[]; readonly action: CardAction | null };

const SITE_UNKNOWN = 'Vantorix';

function card(title: string, text: readonly CardText[], action: CardAction | null = null): StateCard {
  return { kind: 'card', title, text, action };
}

/** The card of a status other than "ready"; null for a ready copy. */
export function state_card(status: PanelStatus, account: Account | null, webUrl: string | null): StateCard | null {
  const site = site_name(webUrl) ?? SITE_UNKNOWN;
  switch (status.status) {
    case 'ready':
      return null;
    case 'loading':
      return { kind: 'loading' };
    case 'none':
      return card('Upload to Vantorix to share', [
        `Sharing, viewer permissions, a password and viewer analytics belong to the recording's copy on ${site}. Use `,
        { strong: 'Share' },
        ' at the top right to upload it; these settings then show here.',
      ]);
    case 'signedOut':
      return card('Sign in to Vantorix', ['This recording is on Vantorix. Sign in to change its sharing.'], { kind: 'signIn', label: 'Sign in to Vantorix' });
    case 'otherSite':
      return card('Shared to another site', [`This recording was shared to ${site_name(status.server) ?? status.server}, not ${site}. Manage it there, or share it again here.`]);
    case 'gone':
      return card('Upload to Vantorix to share', [status.message]);
    case 'otherTenant': {
      const place = { orgId: status.orgId, orgName: status.orgName };
      const name = tenant_place_name(account, place);
      if (!can_switch_to(account, place)) return card(`Uploaded to ${name}`, [cannot_switch_text(account, name)]);
      const target = status.orgId === null ? PERSONAL : name;
      return card(`Uploaded to ${name}`, [`This was uploaded to ${name}. Switch to it to change its sharing.`], {
        kind: 'switch',
        label: `Switch to ${target}`,
        orgId: status.orgId,
        target,
      });
    }
    case 'error':
      return card(UNREACHABLE, [status.message], { kind: 'retry', label: 'Try again' });
  }
}
