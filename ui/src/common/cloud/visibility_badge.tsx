import { Briefcase, Building2, Lock, Users } from 'lucide-react';
import type { ReactNode } from 'react';
import { Badge } from '../ui/badge';
import { audience_label, type ItemAudience } from './item_visibility';

const AUDIENCE_ICONS: Readonly<Record<ItemAudience, ReactNode>> = {
  private: <Lock aria-hidden />,
  people: <Users aria-hidden />,
  workspace: <Briefcase aria-hidden />,
  org: <Building2 aria-hidden />,
};

/** Who may see a cloud item. Callers show it only while the item-visibility feature is on. */
export function VisibilityBadge({ audience }: { readonly audience: ItemAudience }) {
  return (
    <Badge data-audience={audience}>
      {AUDIENCE_ICONS[audience]}
      {audience_label(audience)}
    </Badge>
  );
}
