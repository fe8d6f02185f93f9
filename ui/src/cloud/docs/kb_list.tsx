import { ArrowDown, ArrowUp, Eye, EyeOff, FolderPlus, Globe, LayoutGrid, List, MoreHorizontal, Pencil, Plus, Search, Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useCloud } from '../../common/cloud/cloud_context';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { TOPIC_TYPE_TEXTS, type TopicType } from '../../common/docs/article_types';
import { before_id_by_step, category_tree, sort_kb } from '../../common/docs/knowledge_base';
import { SafeStorage } from '../../common/safe_storage';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import type { Confirmation } from '../../common/ui/confirm_dialog';
import { EmptyState } from '../../common/ui/empty_state';
import { inputClasses } from '../../common/ui/field';
import { Menu, MenuContent, MenuItem, MenuSeparator, MenuTrigger } from '../../common/ui/menu';
import { Segmented } from '../../common/ui/segmented';
import { Select } from '../../common/ui/select';
import { useNavigate } from '../../desktop/router/router_context';
import { ArticleRow } from './article_row';
import { article_drop, type DropHalf } from './article_moves';
import { filter_articles, list_sections, present_types, status_counts, UNCATEGORIZED, type DocArticle, type KbCategory, type Section, type StatusFilter } from './docs_model';

const VIEW_KEY = 'vantorix.kb.view';
const MOVE_FAILED = 'The article could not be moved.';
const CHANGE_FAILED = 'The category could not be changed.';

export interface KbListProps {
  readonly articles: readonly DocArticle[];
  readonly categories: readonly KbCategory[];
  readonly selected: string | null;
  readonly siteState: string;
  readonly canCreate: boolean;
  readonly onCreate: () => void;
  readonly onEditCategory: (category: KbCategory | null, parentId: string | null) => void;
  readonly onConfirm: (confirmation: Confirmation) => void;
  readonly onDeleteArticle: (article: DocArticle) => void;
}

function deletion_question(category: KbCategory, categories: readonly KbCategory[]): string {
  const parent = categories.find((c) => c._id === category.parentId);
  const where = parent === undefined ? 'Uncategorized' : `"${parent.name}"`;
  const n = category.articleCount;
  return `Delete the category "${category.name}"?${n === 0 ? '' : ` Its ${n} ${n === 1 ? 'article moves' : 'articles move'} to ${where}.`}`;
}

/** The knowledge base's main list: filters, then one section per category with its articles. */
export function KbList({ articles, categories, selected, siteState, canCreate, onCreate, onEditCategory, onConfirm, onDeleteArticle }: KbListProps) {
  const client = useBackendClient();
  const { openWeb } = useCloud();
  const navigate = useNavigate();
  const runner = useActionRunner();
  const [storage] = useState(() => new SafeStorage(() => window.localStorage));
  const [grid, setGrid] = useState(() => storage.text(VIEW_KEY) === 'grid');
  const [status, setStatus] = useState<StatusFilter>('all');
  const [type, setType] = useState<TopicType | 'all'>('all');
  const [query, setQuery] = useState('');
  // A drag inside a section: the article dragged, the row it is over, and the order shown at once
  // after a drop until the backend's answer replaces it.
  const [dragging, setDragging] = useState<{ readonly articleId: string; readonly sectionId: string | null } | null>(null);
  const [over, setOver] = useState<{ readonly articleId: string; readonly half: DropHalf } | null>(null);
  const [dropped, setDropped] = useState<{ readonly sectionId: string | null; readonly ids: readonly string[] } | null>(null);
  useEffect(() => setDropped(null), [articles]);
  const now = Date.now();
  const counts = status_counts(articles);
  const shown = filter_articles(articles, { status, type, query });
  const searching = query.trim() !== '';
  const sections = searching ? [] : list_sections(shown, categories, selected);
  const setView = (next: boolean) => {
    setGrid(next);
    storage.write(VIEW_KEY, next ? 'grid' : 'list');
  };
  const move = (article: DocArticle, categoryId: string | null, beforeId: string | null) =>
    void runner.run(() => client.mutation('kb:moveArticle', { articleId: article._id, categoryId, beforeId }), undefined, () => MOVE_FAILED);
  const step = (section: Section, article: DocArticle, by: -1 | 1) => {
    const ids = section.articles.map((a) => a._id);
    const before = before_id_by_step(ids, article._id, by);
    if (before !== undefined) move(article, section.id, before);
  };
  const categoryStep = (category: KbCategory, by: -1 | 1) => {
    const siblings = sort_kb(categories.filter((c) => (c.parentId ?? null) === (category.parentId ?? null))).map((c) => c._id);
    const before = before_id_by_step(siblings, category._id, by);
    if (before !== undefined) void runner.run(() => client.mutation('kb:moveCategory', { categoryId: category._id, parentId: category.parentId ?? null, beforeId: before }), undefined, () => 'The category could not be moved.');
  };
  const dropOn = (section: Section, target: DocArticle, half: DropHalf) => {
    setOver(null);
    if (dragging === null || dragging.sectionId !== section.id) return;
    const drop = article_drop(
      section.articles.map((a) => a._id),
      dragging.articleId,
      target._id,
      half,
    );
    const moved = section.articles.find((a) => a._id === dragging.articleId);
    if (drop === undefined || moved === undefined) return;
    setDropped({ sectionId: section.id, ids: drop.ids });
    void runner
      .run(() => client.mutation('kb:moveArticle', { articleId: moved._id, categoryId: section.id, beforeId: drop.beforeId }).then(() => true), undefined, () => MOVE_FAILED)
      .then((done) => done !== true && setDropped(null));
  };
  const inOrder = (list: readonly DocArticle[], section: Section | null) => {
    if (section === null || dropped === null || dropped.sectionId !== section.id) return list;
    return [...list].sort((a, b) => dropped.ids.indexOf(a._id) - dropped.ids.indexOf(b._id));
  };
  const articleList = (list: readonly DocArticle[], section: Section | null) => (
    <ul className={cn(grid ? 'grid grid-cols-2 gap-3 xl:grid-cols-3' : 'divide-y divide-line overflow-hidden rounded-xl border border-line')}>
      {inOrder(list, section).map((article) => {
        // Rows take drops of articles dragged from their own section only.
        const takesDrops = section !== null && dragging !== null && dragging.sectionId === section.id && dragging.articleId !== article._id;
        return (
          <ArticleRow
            key={article._id}
            article={article}
            categories={categories}
            grid={grid}
            now={now}
            onOpen={() => openWeb(`/docs/${encodeURIComponent(article._id)}`)}
            onStep={(by) => section !== null && step(section, article, by)}
            onMoveTo={(categoryId) => move(article, categoryId, null)}
            onDelete={() => onDeleteArticle(article)}
            dropAt={takesDrops && over?.articleId === article._id ? over.half : null}
            onDragStarted={() => setDragging({ articleId: article._id, sectionId: section?.id ?? null })}
            onDragEnded={() => {
              setDragging(null);
              setOver(null);
            }}
            onDragOverHalf={takesDrops ? (half) => setOver(half === null ? null : { articleId: article._id, half }) : undefined}
            onDropHalf={takesDrops && section !== null ? (half) => dropOn(section, article, half) : undefined}
          />
        );
      })}
    </ul>
  );
  return (
    <div className="flex flex-col gap-5">
      {selected === null && (
        <div className="flex items-center justify-between gap-3 rounded-xl border border-line bg-surface px-4 py-3 shadow-xs">
          <span className="flex items-center gap-2 text-sm text-fg">
            <Globe className="size-4 text-fg-subtle" />
            Help centre
            <Badge tone={siteState === 'Live' ? 'success' : 'neutral'}>{siteState}</Badge>
          </span>
          <div className="flex gap-2">
            <Button size="sm" onClick={() => navigate({ name: 'docs', page: 'site' })}>
              Help centre
            </Button>
            {canCreate && (
              <Button size="sm" variant="primary" onClick={onCreate}>
                <Plus />
                New article
              </Button>
            )}
          </div>
        </div>
      )}
      <div className="flex items-center gap-3">
        <Segmented
          label="Status"
          className="shrink-0"
          value={status}
          onChange={setStatus}
          options={[
            { value: 'all', label: `All ${counts.all}` },
            { value: 'drafts', label: `Drafts ${counts.drafts}` },
            { value: 'published', label: `Published ${counts.published}` },
          ]}
        />
        <Select
          aria-label="Article type"
          className="w-44"
          value={type}
          onValueChange={(value) => setType(value as TopicType | 'all')}
          options={[{ value: 'all', label: 'All types' }, ...present_types(articles).map((t) => ({ value: t, label: TOPIC_TYPE_TEXTS[t].label }))]}
        />
        <label className="relative min-w-0 flex-1">
          <Search className="pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2 text-fg-faint" />
          <input type="search" aria-label="Search articles" placeholder="Search articles" value={query} onChange={(event) => setQuery(event.target.value)} className={cn(inputClasses, 'pl-8')} />
        </label>
        <Segmented
          label="View"
          className="shrink-0"
          value={grid ? 'grid' : 'list'}
          onChange={(value) => setView(value === 'grid')}
          options={[
            { value: 'list', label: <List className="size-4" />, title: 'List' },
            { value: 'grid', label: <LayoutGrid className="size-4" />, title: 'Grid' },
          ]}
        />
      </div>
      {articles.length === 0 ? (
        <EmptyState boxed icon={<Plus />} title="No articles yet" body="Record a narrated walkthrough of a feature, then create an article draft from it." />
      ) : searching ? (
        shown.length === 0 ? <EmptyState boxed icon={<Search />} title={`No articles match “${query.trim()}”.`} /> : articleList(shown, null)
      ) : (
        sections.map((section) => (
          <section key={section.id ?? UNCATEGORIZED} data-kb-section={section.id ?? UNCATEGORIZED} className={cn('flex flex-col gap-2', section.depth === 1 && 'pl-6')}>
            <div className="flex items-center justify-between gap-3">
              <div className="flex min-w-0 flex-col">
                <h3 className={cn('font-semibold text-fg', section.depth === 0 ? 'text-base' : 'text-sm')}>{section.category?.name ?? 'Uncategorized'}</h3>
                {section.category?.description ? <p className="text-xs text-fg-subtle">{section.category.description}</p> : null}
              </div>
              {section.category?.canEdit === true && (
                <CategoryMenu
                  category={section.category}
                  categories={categories}
                  onEdit={() => onEditCategory(section.category, null)}
                  onAddChild={() => onEditCategory(null, section.category!._id)}
                  onStep={(by) => categoryStep(section.category!, by)}
                  onVisibility={(visibility) =>
                    void runner.run(
                      () => client.mutation('kb:updateCategory', { categoryId: section.category!._id, name: section.category!.name, visibility }),
                      visibility === 'public' ? 'Category is public' : 'Category is internal',
                      () => CHANGE_FAILED,
                    )
                  }
                  onDelete={() =>
                    onConfirm({
                      text: deletion_question(section.category!, categories),
                      confirm: 'Delete category',
                      run: () =>
                        void runner.run(() => client.mutation('kb:deleteCategory', { categoryId: section.category!._id }), undefined, () => CHANGE_FAILED).then(() =>
                          navigate(section.category!.parentId ? { name: 'docs', category: section.category!.parentId } : { name: 'docs' }),
                        ),
                    })
                  }
                />
              )}
            </div>
            {section.articles.length === 0 ? (
              <p className="rounded-lg border border-dashed border-line-strong px-4 py-4 text-center text-xs text-fg-subtle">
                {shown.length < articles.length ? 'No articles match these filters.' : canCreate ? 'No articles here yet. Drop one here, or create a new article.' : 'No articles here yet.'}
              </p>
            ) : (
              articleList(section.articles, section)
            )}
          </section>
        ))
      )}
      {articles.length > 0 && <p className="text-xs text-fg-faint">Drag an article to reorder it, or onto a category in the sidebar to move it.</p>}
    </div>
  );
}

function CategoryMenu({
  category,
  categories,
  onEdit,
  onAddChild,
  onStep,
  onVisibility,
  onDelete,
}: {
  readonly category: KbCategory;
  readonly categories: readonly KbCategory[];
  readonly onEdit: () => void;
  readonly onAddChild: () => void;
  readonly onStep: (by: -1 | 1) => void;
  readonly onVisibility: (visibility: 'public' | 'internal') => void;
  readonly onDelete: () => void;
}) {
  const topLevel = category_tree(categories).some((node) => node.category._id === category._id);
  return (
    <Menu>
      <MenuTrigger asChild>
        <Button size="icon-xs" variant="ghost" aria-label={`More for ${category.name}`}>
          <MoreHorizontal />
        </Button>
      </MenuTrigger>
      <MenuContent label={category.name} align="end">
        <MenuItem icon={<Pencil />} onSelect={onEdit}>
          Edit category
        </MenuItem>
        {category.visibility === 'internal' ? (
          <MenuItem icon={<Eye />} onSelect={() => onVisibility('public')}>
            Make public
          </MenuItem>
        ) : (
          <MenuItem icon={<EyeOff />} onSelect={() => onVisibility('internal')}>
            Make internal
          </MenuItem>
        )}
        {topLevel && (
          <MenuItem icon={<FolderPlus />} onSelect={onAddChild}>
            Add sub-category
          </MenuItem>
        )}
        <MenuItem icon={<ArrowUp />} onSelect={() => onStep(-1)}>
          Move up
        </MenuItem>
        <MenuItem icon={<ArrowDown />} onSelect={() => onStep(1)}>
          Move down
        </MenuItem>
        <MenuSeparator />
        <MenuItem icon={<Trash2 />} tone="danger" onSelect={onDelete}>
          Delete category
        </MenuItem>
      </MenuContent>
    </Menu>
  );
}
