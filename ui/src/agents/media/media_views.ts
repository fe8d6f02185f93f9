import { is_record } from '../../edit_model/state/edit_values';

export const GIPHY_ATTRIBUTION = 'Powered by GIPHY';

const text = (value: unknown): string | null => (typeof value === 'string' ? value : null);
const number = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);

/** A shelf item as the tools return it: the backend's item with `_id` read as `id`. */
export function media_item_view(value: unknown): Record<string, unknown> | null {
  if (!is_record(value) || typeof value._id !== 'string') return null;
  const giphy = is_record(value.giphy) ? value.giphy : null;
  return {
    id: value._id,
    kind: text(value.kind),
    name: text(value.name),
    source: text(value.source),
    mimeType: text(value.mimeType),
    sizeBytes: number(value.sizeBytes),
    durationMs: number(value.durationMs),
    width: number(value.width),
    height: number(value.height),
    url: text(value.url),
    usedIn: number(value.usedIn) ?? 0,
    mine: value.mine !== false,
    ...(giphy !== null
      ? { giphy: { id: text(giphy.id), title: text(giphy.title), pageUrl: text(giphy.pageUrl), username: text(giphy.username), attribution: GIPHY_ATTRIBUTION } }
      : {}),
    ...(value.generated !== undefined && value.generated !== null ? { generated: value.generated } : {}),
    createdAt: number(value.createdAt),
  };
}

export function media_item_views(value: unknown): Record<string, unknown>[] {
  const entries = Array.isArray(value) ? value : is_record(value) && Array.isArray(value.items) ? value.items : [];
  return entries.map(media_item_view).filter((item): item is Record<string, unknown> => item !== null);
}
