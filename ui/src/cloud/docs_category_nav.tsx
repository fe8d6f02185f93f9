import { BookMarked, FolderOpen, Globe, Inbox, Library, Lock, Plus } from 'lucide-react';
import { useState, type ComponentProps, type DragEvent, type KeyboardEvent, type ReactNode } from 'react';
import { useBackendClient, useBackendQuery } from '../common/cloud/backend_scope';
import { useActionRunner } from '../common/cloud/use_action_runner';
import { before_id_by_step, flat_category_tree, sort_kb } from '../common/docs/knowledge_base';
import { fields } from '../common/record_values';
import { cn } from '../common/ui/cn';
import { toast } from '../common/ui/toast';
import { useRoute, useRouter } from '../desktop/router/router_context';
import { ARTICLE_DRAG_TYPE } from './docs/article_row';
import { CategoryDialog } from './docs/category_dialog';
import { read_articles, read_categories, UNCATEGORIZED, type KbCategory } from './docs/docs_model';
import { category_drop, CATEGORY_DRAG_TYPE, STAYS_TOP_LEVEL } from './docs/category_moves';

const rowClasses = 'flex h-8 w-full items-center gap-2.5 rounded-md pr-2.5 text-left text-sm transition-colors [&_svg]:size-4 [&_svg]:shrink-0';

/**
 * The knowledge base under the sidebar's Docs item: all articles, the categories in tree order,
 * the uncategorized ones and the help centre. Articles and categories can be dropped on a
 * category; Alt+Up and Alt+Down move a category among its siblings. Inside a backend scope.
 */
export function DocsCategoryNav() {
  const route = useRoute();
  const router = useRouter();
  const client = useBackendClient();
  const runner = useActionRunner();
  const categories = read_categories(useBackendQuery('kb:categories'));
  const articles = read_articles(useBackendQuery('docArticles:list'));
  const canCreate = fields(useBackendQuery('docArticles:access'))?.enabled === true;
  const [creating, setCreating] = useState(false);
  const [dropTarget, setDropTarget] = useState<string | null>(null);
  const current = route.name === 'docs' ? (route.page === 'site' ? 'site' : (route.category ?? 'all')) : null;
  const uncategorized = articles.filter((a) => a.categoryId === null || !categories.some((c) => c._id === a.categoryId)).length;

  const moveCategory = (categoryId: string, parentId: string | null, beforeId: string | null) =>
    void runner.run(() => client.mutation('kb:moveCategory', { categoryId, parentId, beforeId }), undefined, () => 'The category could not be moved.');
  const drop = (event: DragEvent, target: KbCategory | null) => {
    event.preventDefault();
    setDropTarget(null);
    const article = event.dataTransfer.getData(ARTICLE_DRAG_TYPE);
    if (article !== '') {
      void runner.run(() => client.mutation('kb:moveArticle', { articleId: article, categoryId: target?._id ?? null, beforeId: null }), undefined, () => 'The article could not be moved.');
      return;
    }
    const moved = event.dataTransfer.getData(CATEGORY_DRAG_TYPE);
    if (moved === '' || target === null) return;
    const box = event.currentTarget.getBoundingClientRect();
    const plan = category_drop(categories, moved, target._id, event.clientY > box.top + box.height / 2 ? 'after' : 'before');
    if (plan === 'refused') toast.error(STAYS_TOP_LEVEL);
    else if (plan !== null) moveCategory(moved, plan.parentId, plan.beforeId);
  };
  const keys = (event: KeyboardEvent, category: KbCategory) => {
    if (!event.altKey || (event.key !== 'ArrowUp' && event.key !== 'ArrowDown')) return;
    event.preventDefault();
    const siblings = sort_kb(categories.filter((c) => (c.parentId ?? null) === (category.parentId ?? null))).map((c) => c._id);
    const before = before_id_by_step(siblings, category._id, event.key === 'ArrowUp' ? -1 : 1);
    if (before !== undefined) moveCategory(category._id, category.parentId ?? null, before);
  };
  const row = (id: string, label: string, count: number | null, icon: ReactNode, onSelect: () => void, depth: 0 | 1 = 0, extra: Partial<ComponentProps<'button'>> = {}) => (
    <li key={id}>
      <button
        type="button"
        data-docs-nav={id}
        aria-current={current === id ? 'true' : undefined}
        onClick={onSelect}
        className={cn(rowClasses, depth === 0 ? 'pl-9' : 'pl-14', current === id ? 'bg-surface-sunken font-medium text-fg' : 'text-fg-muted hover:bg-surface-hover hover:text-fg', dropTarget === id && 'ring-2 ring-primary')}
        {...extra}
      >
        <span className={current === id ? 'text-fg-muted' : 'text-fg-faint'}>{icon}</span>
        <span className="min-w-0 flex-1 truncate">{label}</span>
        {count !== null && <span className="text-xs tabular-nums text-fg-faint">{count}</span>}
      </button>
    </li>
  );
  const target = (id: string, category: KbCategory | null) => ({
    onDragOver: (event: DragEvent) => {
      if (![ARTICLE_DRAG_TYPE, CATEGORY_DRAG_TYPE].some((type) => event.dataTransfer.types.includes(type))) return;
      event.preventDefault();
      setDropTarget(id);
    },
    onDragLeave: () => setDropTarget(null),
    onDrop: (event: DragEvent) => drop(event, category),
  });
  return (
    <>
      <ul className="flex flex-col gap-0.5 py-1" aria-label="Docs categories">
        {row('all', 'All articles', articles.length, <Library />, () => router.navigate({ name: 'docs' }))}
        {flat_category_tree(categories).map(({ category, depth }) =>
          row(category._id, category.name, category.articleCount, category.visibility === 'internal' ? <Lock /> : depth === 0 ? <BookMarked /> : <FolderOpen />, () => router.navigate({ name: 'docs', category: category._id }), depth, {
            draggable: category.canEdit,
            onDragStart: (event) => {
              event.dataTransfer.setData(CATEGORY_DRAG_TYPE, category._id);
              event.dataTransfer.setData('text/plain', category.name);
            },
            onKeyDown: (event) => keys(event, category),
            ...target(category._id, category),
          }),
        )}
        {row(UNCATEGORIZED, 'Uncategorized', uncategorized, <Inbox />, () => router.navigate({ name: 'docs', category: UNCATEGORIZED }), 0, target(UNCATEGORIZED, null))}
        {canCreate && row('new-category', 'New category', null, <Plus />, () => setCreating(true))}
        {row('site', 'Help centre', null, <Globe />, () => router.navigate({ name: 'docs', page: 'site' }))}
      </ul>
      {creating && (
        <CategoryDialog
          category={null}
          parentId={null}
          categories={categories}
          onClose={() => setCreating(false)}
          onSaved={(id) => {
            setCreating(false);
            if (id !== null) router.navigate({ name: 'docs', category: id });
          }}
        />
      )}
    </>
  );
}
