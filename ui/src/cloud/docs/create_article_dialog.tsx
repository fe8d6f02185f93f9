import { BookOpen, Film } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { useCloud } from '../../common/cloud/cloud_context';
import { backend_error_text } from '../../common/error_text';
import { TOPIC_TYPES, TOPIC_TYPE_TEXTS, article_limits, type TopicType } from '../../common/docs/article_types';
import { flat_category_tree } from '../../common/docs/knowledge_base';
import { fields, list, non_empty_text, count } from '../../common/record_values';
import { format_duration } from '../../common/format';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { cn } from '../../common/ui/cn';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input } from '../../common/ui/field';
import { Select } from '../../common/ui/select';
import { Tabs } from '../../common/ui/tabs';
import type { KbCategory } from './docs_model';

const CREATE_FAILED = 'The draft could not be created.';
const NO_CATEGORY = 'none';

type Source = 'recording' | 'guide' | 'blank';

interface Choice {
  readonly id: string;
  readonly title: string;
  readonly detail: string;
  readonly picture: string | null;
}

function read_choices(answer: unknown, source: 'recording' | 'guide'): Choice[] {
  return list(answer).flatMap((entry) => {
    const item = fields(entry);
    const id = non_empty_text(source === 'recording' ? item?.videoId : item?.sopId);
    if (item === null || id === null) return [];
    const steps = count(item.stepCount) ?? 0;
    return [
      {
        id,
        title: non_empty_text(item.title) ?? (source === 'recording' ? 'Untitled recording' : 'Untitled guide'),
        detail: source === 'recording' ? format_duration(count(item.durationMs) ?? 0) : `${steps} ${steps === 1 ? 'step' : 'steps'}`,
        picture: non_empty_text(source === 'recording' ? item.thumbnailUrl : item.coverUrl),
      },
    ];
  });
}

function SourceList({ source, chosen, onChoose }: { readonly source: 'recording' | 'guide'; readonly chosen: string | null; readonly onChoose: (id: string) => void }) {
  const answer = useBackendQuery(source === 'recording' ? 'sopVideos:videoChoices' : 'docArticles:guideChoices');
  const [query, setQuery] = useState('');
  if (answer === undefined) return <p className="py-6 text-center text-sm text-fg-subtle">Loading recordings…</p>;
  const choices = read_choices(answer, source).filter((c) => c.title.toLowerCase().includes(query.trim().toLowerCase()));
  return (
    <div className="flex flex-col gap-2">
      <Input type="search" aria-label={source === 'recording' ? 'Search recordings' : 'Search guides'} placeholder={source === 'recording' ? 'Search recordings' : 'Search guides'} value={query} onChange={(event) => setQuery(event.target.value)} />
      {choices.length === 0 ? (
        <p className="py-6 text-center text-sm text-fg-subtle">{source === 'recording' ? 'No recordings yet.' : 'No guides yet.'}</p>
      ) : (
        <ul className="flex max-h-56 flex-col gap-1 overflow-y-auto" role="listbox" aria-label={source === 'recording' ? 'Recordings' : 'Guides'}>
          {choices.map((choice) => (
            <li key={choice.id}>
              <button
                type="button"
                role="option"
                aria-selected={choice.id === chosen}
                onClick={() => onChoose(choice.id)}
                className={cn('flex w-full items-center gap-3 rounded-md border px-2 py-1.5 text-left', choice.id === chosen ? 'border-primary bg-primary-soft' : 'border-transparent hover:bg-surface-hover')}
              >
                <span className="flex h-9 w-14 shrink-0 items-center justify-center overflow-hidden rounded-sm bg-surface-sunken text-fg-faint [&_svg]:size-4">
                  {choice.picture !== null ? <img src={choice.picture} alt="" className="size-full object-cover" /> : source === 'recording' ? <Film /> : <BookOpen />}
                </span>
                <span className="min-w-0 flex-1 truncate text-sm text-fg">{choice.title}</span>
                <span className="shrink-0 text-xs text-fg-subtle">{choice.detail}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

export interface CreateArticleDialogProps {
  /** The knowledge base's categories; null for the simple list, which has no category or blank source. */
  readonly categories: readonly KbCategory[] | null;
  readonly category: string | null;
  readonly onClose: () => void;
}

/** "Create article draft" from a recording, a guide or (in the knowledge base) nothing. */
export function CreateArticleDialog({ categories, category, onClose }: CreateArticleDialogProps) {
  const client = useBackendClient();
  const { openWeb } = useCloud();
  const [source, setSource] = useState<Source>('recording');
  const [chosen, setChosen] = useState<string | null>(null);
  const [types, setTypes] = useState<ReadonlySet<TopicType>>(new Set(['task']));
  const [title, setTitle] = useState('');
  const [categoryId, setCategoryId] = useState(category ?? NO_CATEGORY);
  const [problem, setProblem] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const ready = (source === 'blank' || chosen !== null) && types.size > 0 && !busy;
  const create = async () => {
    setBusy(true);
    setProblem(null);
    try {
      const answer = await client.mutation('docArticles:create', {
        ...(source === 'recording' && chosen !== null ? { videoId: chosen } : {}),
        ...(source === 'guide' && chosen !== null ? { sopId: chosen } : {}),
        types: TOPIC_TYPES.filter((type) => types.has(type)),
        ...(title.trim() === '' ? {} : { title: title.trim() }),
        ...(categories === null ? {} : { categoryId: categoryId === NO_CATEGORY ? null : categoryId }),
      });
      const id = non_empty_text(fields(answer)?.articleId);
      onClose();
      if (id !== null) openWeb(`/docs/${encodeURIComponent(id)}`);
    } catch (error) {
      setProblem(backend_error_text(error, CREATE_FAILED));
    } finally {
      setBusy(false);
    }
  };
  const tabs = [
    { id: 'recording' as const, label: 'Recording' },
    { id: 'guide' as const, label: 'Guide' },
    ...(categories === null ? [] : [{ id: 'blank' as const, label: 'Blank' }]),
  ];
  return (
    <Dialog open onOpenChange={(open) => !open && !busy && onClose()}>
      <DialogContent closeLabel="Close" className="max-h-[calc(100vh-48px)] w-140 overflow-y-auto">
        <DialogHeader>
          <DialogTitle>Create article draft</DialogTitle>
          <DialogDescription>From a narrated walkthrough: steps from the clicks, exact UI labels, screenshots and the narration.</DialogDescription>
        </DialogHeader>
        <Tabs
          label="Source"
          className="border-b border-line"
          tabs={tabs}
          value={source}
          onChange={(next) => {
            setSource(next);
            setChosen(null);
          }}
        />
        {source === 'blank' ? (
          <p className="text-sm text-fg-subtle">An empty article to write by hand, such as release notes or an FAQ.</p>
        ) : (
          <SourceList key={source} source={source} chosen={chosen} onChoose={setChosen} />
        )}
        <fieldset className="flex flex-col gap-2">
          <legend className="mb-1 text-sm font-medium text-fg">Topics</legend>
          {TOPIC_TYPES.map((type) => (
            <Checkbox
              key={type}
              label={TOPIC_TYPE_TEXTS[type].label}
              note={TOPIC_TYPE_TEXTS[type].hint}
              checked={types.has(type)}
              onCheckedChange={(on) => setTypes((set) => (on ? new Set(set).add(type) : new Set([...set].filter((t) => t !== type))))}
            />
          ))}
        </fieldset>
        <Field label="Title (optional)" error={problem ?? undefined}>
          <Input maxLength={article_limits.title} placeholder={source === 'blank' ? 'Untitled article' : "The recording's title"} value={title} onChange={(event) => setTitle(event.target.value)} />
        </Field>
        {categories !== null && (
          <Field label="Category">
            <Select
              value={categoryId}
              onValueChange={setCategoryId}
              options={[{ value: NO_CATEGORY, label: 'Uncategorized' }, ...flat_category_tree(categories).map((row) => ({ value: row.category._id, label: `${row.depth === 1 ? '\u2003' : ''}${row.category.name}` }))]}
            />
          </Field>
        )}
        <DialogFooter>
          <Button variant="outline" onClick={onClose} disabled={busy}>
            Cancel
          </Button>
          <Button variant="primary" disabled={!ready} onClick={() => void create()}>
            Create draft
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
