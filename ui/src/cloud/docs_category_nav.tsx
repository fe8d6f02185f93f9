import { BookMarked } from 'lucide-react';
import { useBackendQuery } from '../common/cloud/backend_scope';
import { LibraryViewsList } from '../common/ui/library_views_list';
import { useRoute, useRouter } from '../desktop/router/router_context';

export interface DocsCategory {
  readonly id: string;
  readonly name: string;
}

/** The categories of a `docs:categories` answer, in its order; entries without an id or a name are left out. */
export function docs_categories(answer: unknown): readonly DocsCategory[] {
  if (!Array.isArray(answer)) return [];
  return answer.flatMap((entry: unknown): DocsCategory[] => {
    if (typeof entry !== 'object' || entry === null) return [];
    const { _id, id, name } = entry as Record<string, unknown>;
    const key = typeof _id === 'string' ? _id : id;
    return typeof key === 'string' && key !== '' && typeof name === 'string' && name.trim() !== '' ? [{ id: key, name }] : [];
  });
}

/** The documentation categories under the sidebar's Docs item; each opens the docs on it. Inside a backend scope. */
export function DocsCategoryNav() {
  const route = useRoute();
  const router = useRouter();
  const categories = docs_categories(useBackendQuery('docs:categories'));
  if (categories.length === 0) return null;
  const current = route.name === 'docs' ? route.category : undefined;
  return (
    <LibraryViewsList
      label="Docs categories"
      items={categories.map((category) => ({
        id: category.id,
        label: category.name,
        icon: BookMarked,
        active: category.id === current,
        onSelect: () => router.navigate({ name: 'docs', category: category.id }),
      }))}
    />
  );
}
