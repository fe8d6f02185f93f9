/** Who may see a cloud item, as the backend names it. */
export type ItemAudience = 'private' | 'people' | 'workspace' | 'org';

const AUDIENCE_LABELS: Readonly<Record<ItemAudience, string>> = {
  private: 'Only me',
  people: 'People',
  workspace: 'Workspace',
  org: 'Organization',
};

const AUDIENCE_TIPS: Readonly<Record<ItemAudience, string>> = {
  private: 'Visible to: only me',
  people: 'Visible to: specific people',
  workspace: 'Visible to: client workspace members',
  org: 'Visible to: everyone in the organization',
};

/** The audience a value names; null for anything the backend does not define. */
export function read_item_audience(value: unknown): ItemAudience | null {
  return typeof value === 'string' && Object.hasOwn(AUDIENCE_LABELS, value) ? (value as ItemAudience) : null;
}

/** The badge's label for an audience. */
export function audience_label(audience: ItemAudience): string {
  return AUDIENCE_LABELS[audience];
}

/** The badge's tooltip and screen-reader text for an audience. */
export function audience_tip(audience: ItemAudience): string {
  return AUDIENCE_TIPS[audience];
}
