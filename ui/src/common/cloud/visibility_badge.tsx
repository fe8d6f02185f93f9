import { Briefcase, Building2, Lock, Users } from 'lucide-react';
import type { ReactNode } from 'react';
import { Badge } from '../ui/badge';
import { Tooltip } from '../ui/tooltip';
import { audience_label, audience_tip, type ItemAudience } from './item_visibility';

const AUDIENCE_ICONS: Readonly<Record<ItemAudience, ReactNode>> = {
  private: <Lock aria-hidden />,
  people: <Users aria-hidden />,
  workspace: <Briefcase aria-hidden />,
  org: <Building2 aria-hidden />,
};

/** The icon of an audience, as the badge and the level buttons draw it. */
export function AudienceIcon({ audience }: { readonly audience: ItemAudience }) {
  return AUDIENCE_ICONS[audience];
}

/**
 * Who may see a cloud item, its tooltip saying it in words. Callers show it only while the
 * item-visibility feature is on.
 */
export function VisibilityBadge({ audience }: { readonly audience: ItemAudience }) {
  const tip = audience_tip(audience);
  return (
    <Tooltip content={tip}>
      <Badge data-audience={audience} aria-label={tip} role="img" tabIndex={0}>
        {AUDIENCE_ICONS[audience]}
        <span aria-hidden>{audience_label(audience)}</span>
      </Badge>
    </Tooltip>
  );
}
