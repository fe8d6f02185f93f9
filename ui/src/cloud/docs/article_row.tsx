import { ArrowDown, ArrowUp, FolderInput, Lock, MoreHorizontal, Trash2 } from 'lucide-react';
import type { KeyboardEvent } from 'react';
import { flat_category_tree } from '../../common/docs/knowledge_base';
import { drop_half, type DropHalf } from './article_moves';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { Menu, MenuContent, MenuItem, MenuSeparator, MenuSub, MenuSubContent, MenuSubTrigger, MenuTrigger } from '../../common/ui/menu';
import { article_age, PUBLICATION_LABELS, publication_state, type DocArticle, type KbCategory } from './docs_model';
import { TopicChips } from './topic_chips';

export const ARTICLE_DRAG_TYPE = 'application/x-vantorix-kb-article';

export interface ArticleRowProps {
  readonly article: DocArticle;
  readonly categories: readonly KbCategory[];
  readonly grid: boolean;
  readonly now: number;
  readonly onOpen: () => void;
  readonly onStep: (step: -1 | 1) => void;
  readonly onMoveTo: (categoryId: string | null) => void;
  readonly onDelete: () => void;
  /** Where a dragged article of the same section would land on this row, if one is over it. */
  readonly dropAt: DropHalf | null;
  readonly onDragStarted: () => void;
  readonly onDragEnded: () => void;
  /** A dragged article over this row (null when it left); undefined where rows take no drops. */
  readonly onDragOverHalf: ((half: DropHalf | null) => void) | undefined;
  readonly onDropHalf: ((half: DropHalf) => void) | undefined;
}

/** One article of the knowledge base's list: title, lock, summary, topic chips and age, with its menu and keys. */
export function ArticleRow({ article, categories, grid, now, onOpen, onStep, onMoveTo, onDelete, dropAt, onDragStarted, onDragEnded, onDragOverHalf, onDropHalf }: ArticleRowProps) {
  const state = publication_state(article);
  const keys = (event: KeyboardEvent) => {
    if (!event.altKey || (event.key !== 'ArrowUp' && event.key !== 'ArrowDown')) return;
    event.preventDefault();
    onStep(event.key === 'ArrowUp' ? -1 : 1);
  };
  return (
    <li
      data-article={article._id}
      draggable={article.canEdit}
      onDragStart={(event) => {
        event.dataTransfer.setData(ARTICLE_DRAG_TYPE, article._id);
        event.dataTransfer.setData('text/plain', article.title);
        event.dataTransfer.effectAllowed = 'move';
        onDragStarted();
      }}
      onDragEnd={onDragEnded}
      onDragOver={(event) => {
        if (onDragOverHalf === undefined) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'move';
        onDragOverHalf(drop_half(event.currentTarget.getBoundingClientRect(), { x: event.clientX, y: event.clientY }, grid));
      }}
      onDragLeave={() => onDragOverHalf?.(null)}
      onDrop={(event) => {
        if (onDropHalf === undefined) return;
        event.preventDefault();
        onDropHalf(drop_half(event.currentTarget.getBoundingClientRect(), { x: event.clientX, y: event.clientY }, grid));
      }}
      data-drop={dropAt ?? undefined}
      className={cn(
        'group relative flex items-start gap-3 bg-surface px-4 py-3',
        grid ? 'flex-col rounded-lg border border-line' : 'hover:bg-surface-hover',
        // The line where the dragged article would land: above or below in a list, left or right in the grid.
        dropAt !== null && 'after:pointer-events-none after:absolute after:bg-primary',
        dropAt !== null && (grid ? 'after:inset-y-0 after:w-0.5' : 'after:inset-x-0 after:h-0.5'),
        dropAt === 'before' && (grid ? 'after:-left-1.5' : 'after:top-0'),
        dropAt === 'after' && (grid ? 'after:-right-1.5' : 'after:bottom-0'),
      )}
    >
      <button type="button" onClick={onOpen} onKeyDown={keys} className="flex min-w-0 flex-1 flex-col gap-1 text-left">
        <span className="flex items-center gap-2">
          <span className="truncate text-sm font-medium text-fg">{article.title}</span>
          {(article.onlyMe || article.visibility === 'internal') && (
            <Lock className="size-3.5 shrink-0 text-fg-subtle" aria-label={article.onlyMe ? 'Only you and organization admins' : 'Internal'} />
          )}
        </span>
        <span className="line-clamp-2 text-xs text-fg-subtle">{article.summary === '' ? 'No description yet' : article.summary}</span>
        <span className="flex flex-wrap items-center gap-1.5">
          <Badge tone={state === 'published' ? 'success' : state === 'changed' ? 'warning' : 'neutral'}>{PUBLICATION_LABELS[state]}</Badge>
          <TopicChips types={article.types} />
          <span className="text-2xs text-fg-faint">{article_age(article.updatedAt, now)}</span>
        </span>
      </button>
      {article.canEdit && (
        <Menu>
          <MenuTrigger asChild>
            <Button size="icon-xs" variant="ghost" aria-label={`More for ${article.title}`}>
              <MoreHorizontal />
            </Button>
          </MenuTrigger>
          <MenuContent label={article.title} align="end">
            <MenuItem icon={<ArrowUp />} trailing="Alt+Up" onSelect={() => onStep(-1)}>
              Move up
            </MenuItem>
            <MenuItem icon={<ArrowDown />} trailing="Alt+Down" onSelect={() => onStep(1)}>
              Move down
            </MenuItem>
            <MenuSub>
              <MenuSubTrigger icon={<FolderInput />}>Move to</MenuSubTrigger>
              <MenuSubContent label="Move to">
                <MenuItem onSelect={() => onMoveTo(null)}>Uncategorized</MenuItem>
                {flat_category_tree(categories).map((row) => (
                  <MenuItem key={row.category._id} onSelect={() => onMoveTo(row.category._id)} className={row.depth === 1 ? 'pl-6' : undefined}>
                    {row.category.name}
                  </MenuItem>
                ))}
              </MenuSubContent>
            </MenuSub>
            <MenuSeparator />
            <MenuItem icon={<Trash2 />} tone="danger" onSelect={onDelete}>
              Delete
            </MenuItem>
          </MenuContent>
        </Menu>
      )}
    </li>
  );
}
