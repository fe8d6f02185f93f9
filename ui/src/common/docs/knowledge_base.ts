// The knowledge base as the interface holds it: category icons, slugs, the order of categories
// and of the articles in one, the writes a move makes, and the two-level category tree.

export const kb_limits = { name: 80, description: 300, slug: 80, icon: 16, summary: 300, categories: 200 } as const;

export const CATEGORY_ICONS = [
  'book-open',
  'rocket',
  'settings',
  'users',
  'credit-card',
  'shield',
  'plug',
  'bar-chart',
  'life-buoy',
  'sparkles',
  'file-text',
  'megaphone',
  'wrench',
  'lock',
  'globe',
  'zap',
] as const;
export type CategoryIconName = (typeof CATEGORY_ICONS)[number];

const PICTOGRAPH = /[\p{Extended_Pictographic}\p{Regional_Indicator}]/u;
const NOT_IN_EMOJI = /[\s<>"'`&A-Za-z0-9]/;

/** A category icon: "lucide:" with one of the sixteen names, or one emoji; null for anything else. */
export function check_category_icon(value: string): string | null {
  const icon = value.trim();
  if (icon.startsWith('lucide:')) return CATEGORY_ICONS.some((name) => `lucide:${name}` === icon) ? icon : null;
  if (icon.length > kb_limits.icon || NOT_IN_EMOJI.test(icon) || !PICTOGRAPH.test(icon)) return null;
  return icon;
}

/** Words as a slug: accents dropped, lower case, "&" as "and", other runs as "-", at most `limit` characters. */
export function make_slug(text: string, limit: number = kb_limits.slug): string {
  return text
    .normalize('NFKD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
    .replace(/&/g, ' and ')
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, limit)
    .replace(/-+$/g, '');
}

const RESERVED_SITE_SLUGS = new Set(['c', 'a', 'search', 'release-notes', 'feed', 'sitemap', 'uncategorized', 'new', 'api', 'kb']);

/** The help centre's slug made from a name; null when shorter than 3 characters or a word its addresses use. */
export function site_slug(text: string): string | null {
  const slug = make_slug(text, 48);
  return slug.length < 3 || RESERVED_SITE_SLUGS.has(slug) ? null : slug;
}

export interface Ordered {
  readonly _id: string;
  readonly order?: number | null;
  readonly createdAt?: number | null;
}

// Two missing values give NaN, which `||` passes over to the next key as it does 0.
const rank = (value: number | null | undefined) => (typeof value === 'number' && Number.isFinite(value) ? value : Number.POSITIVE_INFINITY);

/** Knowledge-base order: `order` (missing last), then `createdAt`, then id. */
export function compare_kb_order(a: Ordered, b: Ordered): number {
  return rank(a.order) - rank(b.order) || rank(a.createdAt) - rank(b.createdAt) || (a._id < b._id ? -1 : a._id > b._id ? 1 : 0);
}

export function sort_kb<T extends Ordered>(items: readonly T[]): T[] {
  return [...items].sort(compare_kb_order);
}

export interface OrderWrite {
  readonly id: string;
  readonly order: number;
}

/**
 * The writes that move `movedId` before `beforeId` (or last): one for every item whose stored
 * order differs from its new position, and always one for the moved item.
 */
export function reorder_writes(items: readonly Ordered[], movedId: string, beforeId: string | null): OrderWrite[] {
  const ids = items.map((item) => item._id).filter((id) => id !== movedId);
  const at = beforeId === null || beforeId === movedId ? -1 : ids.indexOf(beforeId);
  if (at < 0) ids.push(movedId);
  else ids.splice(at, 0, movedId);
  const stored = new Map(items.map((item) => [item._id, item.order]));
  return ids.flatMap((id, position) => (id === movedId || stored.get(id) !== position ? [{ id, order: position }] : []));
}

/** The id to put `movedId` before so that it lands at `index` (rounded down, at least 0); null for last. */
export function before_id_at(ids: readonly string[], movedId: string, index: number): string | null {
  const others = ids.filter((id) => id !== movedId);
  return others[Math.max(0, Math.floor(index))] ?? null;
}

/** The "before" id of a move by one place up (−1) or down (+1); undefined when it would leave the list. */
export function before_id_by_step(ids: readonly string[], movedId: string, step: -1 | 1): string | null | undefined {
  const from = ids.indexOf(movedId);
  const to = from + step;
  if (from < 0 || to < 0 || to >= ids.length) return undefined;
  return before_id_at(ids, movedId, to);
}

export interface Category extends Ordered {
  readonly name: string;
  readonly slug?: string;
  readonly description?: string;
  readonly icon?: string;
  readonly parentId?: string | null;
  readonly visibility?: 'public' | 'internal';
  readonly articleCount?: number;
}

export interface CategoryNode<C extends Category> {
  readonly category: C;
  readonly children: readonly C[];
}

/** Categories in two levels: a category whose parent is gone or itself has a parent is shown at the top. */
export function category_tree<C extends Category>(categories: readonly C[]): CategoryNode<C>[] {
  const byId = new Map(categories.map((c) => [c._id, c]));
  const is_top = (c: C) => {
    const parent = c.parentId == null ? undefined : byId.get(c.parentId);
    return parent === undefined || parent.parentId != null;
  };
  return sort_kb(categories.filter(is_top)).map((category) => ({
    category,
    children: sort_kb(categories.filter((c) => !is_top(c) && c.parentId === category._id)),
  }));
}

/** The tree as one list: each top category (depth 0) followed by its children (depth 1). */
export function flat_category_tree<C extends Category>(categories: readonly C[]): { readonly category: C; readonly depth: 0 | 1 }[] {
  return category_tree(categories).flatMap((node) => [
    { category: node.category, depth: 0 as const },
    ...node.children.map((category) => ({ category, depth: 1 as const })),
  ]);
}

/** A category as agents read it. */
export function category_view(category: Category) {
  return {
    categoryId: category._id,
    name: category.name,
    slug: category.slug,
    description: category.description,
    icon: category.icon,
    parentId: category.parentId,
    order: category.order,
    visibility: category.visibility ?? 'public',
    articleCount: category.articleCount,
  };
}
