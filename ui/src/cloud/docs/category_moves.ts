import type { KbCategory } from './docs_model';
import { sort_kb } from '../../common/docs/knowledge_base';

export const CATEGORY_DRAG_TYPE = 'application/x-vantorix-kb-category';
export const STAYS_TOP_LEVEL = 'A category with sub-categories stays at the top level.';

/**
 * Where a category dropped before or after another goes: among the target's siblings, under the
 * target's parent. Refused when it has sub-categories and would become one; null when nothing moves.
 */
export function category_drop(categories: readonly KbCategory[], movedId: string, targetId: string, half: 'before' | 'after'): { readonly parentId: string | null; readonly beforeId: string | null } | 'refused' | null {
  if (movedId === targetId) return null;
  const target = categories.find((c) => c._id === targetId);
  if (target === undefined) return null;
  const parentId = target.parentId ?? null;
  if (parentId !== null && categories.some((c) => c.parentId === movedId)) return 'refused';
  if (parentId === movedId) return null;
  const siblings = sort_kb(categories.filter((c) => (c.parentId ?? null) === parentId && c._id !== movedId));
  const at = siblings.findIndex((c) => c._id === targetId);
  const beforeId = half === 'before' ? targetId : (siblings[at + 1]?._id ?? null);
  return { parentId, beforeId };
}
