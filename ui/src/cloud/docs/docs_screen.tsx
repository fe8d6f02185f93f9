import { FileText, Plus, Search, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { CloudGates } from '../../common/cloud/cloud_gates';
import { CloudPage } from '../../common/cloud/cloud_page';
import { useCloud } from '../../common/cloud/cloud_context';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { useWebSwitchAnswer } from '../../common/cloud/use_web_switches';
import { help_centre_view } from '../../common/docs/help_centre';
import { fields } from '../../common/record_values';
import { Button } from '../../common/ui/button';
import { ConfirmDialog, type Confirmation } from '../../common/ui/confirm_dialog';
import { EmptyState } from '../../common/ui/empty_state';
import { Input } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { useNavigate } from '../../desktop/router/router_context';
import { CategoryDialog } from './category_dialog';
import { CreateArticleDialog } from './create_article_dialog';
import { edited_ago, read_articles, read_categories, selected_category, type DocArticle, type KbCategory } from './docs_model';
import { HelpCentrePage } from './help_centre_page';
import { KbList } from './kb_list';
import { TopicChips } from './topic_chips';

const NO_ARTICLES = 'Record a narrated walkthrough of a feature, then create an article draft from it.';

type Dialog =
  | { readonly kind: 'create' }
  | { readonly kind: 'category'; readonly category: KbCategory | null; readonly parentId: string | null }
  | { readonly kind: 'confirm'; readonly confirmation: Confirmation }
  | null;

function useDeleteArticle(setDialog: (dialog: Dialog) => void) {
  const client = useBackendClient();
  const runner = useActionRunner();
  return (article: DocArticle) =>
    setDialog({
      kind: 'confirm',
      confirmation: {
        text: `Delete "${article.title}" and its screenshots? This can't be undone.`,
        confirm: 'Delete article',
        run: () => void runner.run(() => client.mutation('docArticles:remove', { articleId: article._id }), 'Article deleted', () => 'The article could not be deleted.'),
      },
    });
}

function SimpleList({ articles, canCreate, onCreate, onDelete }: { readonly articles: readonly DocArticle[]; readonly canCreate: boolean; readonly onCreate: () => void; readonly onDelete: (a: DocArticle) => void }) {
  const { openWeb } = useCloud();
  const [query, setQuery] = useState('');
  const now = Date.now();
  const shown = articles.filter((a) => a.title.toLowerCase().includes(query.trim().toLowerCase()));
  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-end justify-between gap-3">
        <div>
          <h2 className="text-lg font-semibold text-fg">Documentation</h2>
          <p className="text-sm text-fg-subtle">Articles drafted from narrated walkthroughs, ready for Paligo and your docs site.</p>
        </div>
        {canCreate && (
          <Button variant="primary" onClick={onCreate}>
            <Plus />
            Create article draft
          </Button>
        )}
      </div>
      {articles.length > 4 && <Input type="search" aria-label="Search articles" placeholder="Search articles" value={query} onChange={(event) => setQuery(event.target.value)} />}
      {articles.length === 0 ? (
        <EmptyState boxed icon={<FileText />} title="No articles yet" body={NO_ARTICLES} />
      ) : shown.length === 0 ? (
        <EmptyState boxed icon={<Search />} title={`No articles match “${query.trim()}”.`} />
      ) : (
        <ul className="divide-y divide-line overflow-hidden rounded-xl border border-line bg-surface shadow-xs">
          {shown.map((article) => (
            <li key={article._id} data-article={article._id} className="flex items-center gap-3 px-4 py-3 hover:bg-surface-hover">
              <button type="button" onClick={() => openWeb(`/docs/${encodeURIComponent(article._id)}`)} className="flex min-w-0 flex-1 flex-col gap-1 text-left">
                <span className="truncate text-sm font-medium text-fg">{article.title}</span>
                <span className="flex items-center gap-1.5">
                  <TopicChips types={article.types} />
                  <span className="text-xs text-fg-subtle">{edited_ago(article.updatedAt, now)}</span>
                </span>
              </button>
              {article.canEdit && (
                <Button size="icon-sm" variant="ghost" aria-label="Delete article" title="Delete article" onClick={() => onDelete(article)}>
                  <Trash2 />
                </Button>
              )}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function Articles({ knowledgeBase, category }: { readonly knowledgeBase: boolean; readonly category: string | undefined }) {
  const navigate = useNavigate();
  const articlesAnswer = useBackendQuery('docArticles:list');
  const access = useBackendQuery('docArticles:access');
  const [dialog, setDialog] = useState<Dialog>(null);
  const onDelete = useDeleteArticle(setDialog);
  const canCreate = fields(access)?.enabled === true;
  if (articlesAnswer === undefined) return <p className="py-10 text-center text-sm text-fg-subtle">Loading…</p>;
  const articles = read_articles(articlesAnswer);
  return (
    <>
      {knowledgeBase ? (
        <KnowledgeBase articles={articles} category={category} canCreate={canCreate} setDialog={setDialog} onDelete={onDelete} />
      ) : (
        <SimpleList articles={articles} canCreate={canCreate} onCreate={() => setDialog({ kind: 'create' })} onDelete={onDelete} />
      )}
      {dialog?.kind === 'create' && <CreateDialog knowledgeBase={knowledgeBase} category={category} onClose={() => setDialog(null)} />}
      {dialog?.kind === 'category' && (
        <CategoryDialogWithData
          category={dialog.category}
          parentId={dialog.parentId}
          onClose={() => setDialog(null)}
          onSaved={(id) => {
            setDialog(null);
            if (id !== null) navigate({ name: 'docs', category: id });
          }}
        />
      )}
      {dialog?.kind === 'confirm' && <ConfirmDialog confirmation={dialog.confirmation} onClose={() => setDialog(null)} />}
    </>
  );
}

function CategoryDialogWithData(props: { readonly category: KbCategory | null; readonly parentId: string | null; readonly onClose: () => void; readonly onSaved: (id: string | null) => void }) {
  const categories = read_categories(useBackendQuery('kb:categories'));
  return <CategoryDialog {...props} categories={categories} />;
}

function CreateDialog({ knowledgeBase, category, onClose }: { readonly knowledgeBase: boolean; readonly category: string | undefined; readonly onClose: () => void }) {
  const answer = useBackendQuery(knowledgeBase ? 'kb:categories' : 'docArticles:access');
  const categories = knowledgeBase ? read_categories(answer) : null;
  const chosen = categories === null ? null : selected_category(category, categories);
  return <CreateArticleDialog categories={categories} category={chosen === 'uncategorized' ? null : chosen} onClose={onClose} />;
}

function KnowledgeBase({
  articles,
  category,
  canCreate,
  setDialog,
  onDelete,
}: {
  readonly articles: readonly DocArticle[];
  readonly category: string | undefined;
  readonly canCreate: boolean;
  readonly setDialog: (dialog: Dialog) => void;
  readonly onDelete: (article: DocArticle) => void;
}) {
  const categoriesAnswer = useBackendQuery('kb:categories');
  const site = useBackendQuery('kb:siteSettings');
  if (categoriesAnswer === undefined) return <p className="py-10 text-center text-sm text-fg-subtle">Loading…</p>;
  const categories = read_categories(categoriesAnswer);
  const view = help_centre_view(site, null);
  return (
    <KbList
      articles={articles}
      categories={categories}
      selected={selected_category(category, categories)}
      siteState={!view.configured ? 'Not set up' : view.live ? 'Live' : 'Not live'}
      canCreate={canCreate}
      onCreate={() => setDialog({ kind: 'create' })}
      onEditCategory={(c, parentId) => setDialog({ kind: 'category', category: c, parentId })}
      onConfirm={(confirmation) => setDialog({ kind: 'confirm', confirmation })}
      onDeleteArticle={onDelete}
    />
  );
}

export interface DocsScreenProps {
  readonly page: 'site' | undefined;
  readonly category: string | undefined;
}

/** The Docs screens: the article list (simple, or the knowledge base when the site has one) and the help centre. */
export function DocsScreen({ page, category }: DocsScreenProps) {
  const { settings } = useCloud();
  const switches = useWebSwitchAnswer(settings?.webUrl ?? '');
  const knowledgeBase = switches?.knowledgeBase === true;
  const site = page === 'site' && knowledgeBase;
  const webPath = page === 'site' ? '/docs/site' : category === undefined ? '/docs' : `/docs?category=${encodeURIComponent(category)}`;
  return (
    <CloudPage
      screen="docs"
      title="Docs"
      description={site ? 'Your help centre: its address, look, header links and visibility.' : 'Documentation articles from your recordings and guides. Articles open on Vantorix.'}
      webPath={webPath}
    >
      <CloudGates
        reason="to see your documentation articles"
        feature={{ key: 'docs', title: "Docs aren't turned on for your Vantorix site", body: 'Whoever runs your Vantorix site can turn them on (NEXT_PUBLIC_FEATURE_DOCS).' }}
        what="your articles"
      >
        {switches === undefined && (settings?.webUrl ?? '') !== '' ? (
          <div className="flex justify-center py-16 text-fg-subtle">
            <Spinner size="lg" label="Checking your Vantorix site" />
          </div>
        ) : site ? (
          <HelpCentrePage />
        ) : (
          <Articles knowledgeBase={knowledgeBase} category={category} />
        )}
      </CloudGates>
    </CloudPage>
  );
}
