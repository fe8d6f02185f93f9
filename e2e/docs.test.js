import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openCloudScreen } from './support/cloud_screen.js';
import { waitFor } from './support/deadline.js';
import { shoot } from './support/screenshots.js';

const DAY = 86_400_000;

/** Articles, categories and the help centre as the backend keeps them; moves and saves change them. */
function docsStore() {
  const now = Date.now();
  const article = (id, title, fields) => ({ _id: id, title, summary: '', types: ['task'], updatedAt: now - DAY, revision: 1, canEdit: true, ...fields });
  return {
    articles: [
      article('a_invite', 'Invite a teammate', { summary: 'Add people to your workspace and choose their role.', categoryId: 'c_start', kbOrder: 0, publishedRevision: 1 }),
      article('a_project', 'Create a project', { summary: 'Start a project from a template.', categoryId: 'c_start', kbOrder: 1, types: ['task', 'concept'], revision: 3, publishedRevision: 2 }),
      article('a_bank', 'Connect your bank', { categoryId: 'c_billing', kbOrder: 0, types: ['reference'] }),
      article('a_may', 'What changed in May', { types: ['release_note'], updatedAt: now - 3_600_000 }),
    ],
    categories: [
      { _id: 'c_start', name: 'Getting started', description: 'The first hour with the product.', order: 0, visibility: 'public', canEdit: true },
      { _id: 'c_billing', name: 'Billing', order: 1, visibility: 'internal', canEdit: true },
    ],
    site: null,
    languages: { enabled: false, defaultLang: 'en', others: [] },
  };
}

describe('documentation articles and the help centre in Chromium against the headless core', () => {
  let screen;
  let page;
  const store = docsStore();
  const withCounts = () => store.categories.map((category) => ({ ...category, articleCount: store.articles.filter((a) => a.categoryId === category._id).length }));

  before(async () => {
    screen = await openCloudScreen({
      features: { docs: true, knowledgeBase: true },
      functions: ({ refresh }) => ({
        queries: {
          'docArticles:list': () => store.articles,
          'docArticles:access': () => ({ enabled: true }),
          'kb:categories': () => withCounts(),
          'kb:siteSettings': () => ({ site: store.site, suggested: { name: 'Acme Help', slug: 'acme-help' }, canManage: true }),
          'kbTranslate:languages': () => store.languages,
        },
        mutations: {
          'kb:createCategory': ({ args }) => {
            store.categories.push({ _id: 'c_refunds', ...args, order: store.categories.length, visibility: 'public', canEdit: true });
            void refresh();
            return { categoryId: 'c_refunds' };
          },
          'kb:updateCategory': ({ args }) => {
            const { categoryId, ...change } = args;
            Object.assign(store.categories.find((c) => c._id === categoryId), change);
            void refresh();
          },
          'kb:moveArticle': ({ args }) => {
            const moved = store.articles.find((a) => a._id === args.articleId);
            const rest = store.articles.filter((a) => a !== moved && (a.categoryId ?? null) === (args.categoryId ?? null)).sort((a, b) => a.kbOrder - b.kbOrder);
            const at = args.beforeId === null ? rest.length : rest.findIndex((a) => a._id === args.beforeId);
            moved.categoryId = args.categoryId ?? undefined;
            [...rest.slice(0, at), moved, ...rest.slice(at)].forEach((a, order) => (a.kbOrder = order));
            void refresh();
          },
          'kb:saveSite': ({ args }) => {
            store.site = { ...(store.site ?? {}), ...args, headerLinks: store.site?.headerLinks ?? [] };
            void refresh();
          },
          'kb:saveHeaderLinks': ({ args }) => {
            store.site = { ...store.site, headerLinks: args.links };
            void refresh();
            return { headerLinks: args.links };
          },
        },
      }),
    });
    page = screen.page;
    await page.locator('[data-sidebar-item="docs"]').click();
  });

  after(async () => {
    await screen?.close();
  });

  it('lists the articles by category and moves one to another category', async () => {
    const nav = page.getByRole('list', { name: 'Docs categories' });
    await nav.getByText('Uncategorized').waitFor();
    assert.deepEqual(await nav.locator('button').allTextContents(), ['All articles4', 'Getting started2', 'Billing1', 'Uncategorized1', 'New category', 'Help centre']);
    const start = page.locator('[data-kb-section="c_start"]');
    assert.deepEqual(await start.locator('[data-article]').evaluateAll((rows) => rows.map((row) => row.dataset.article)), ['a_invite', 'a_project']);
    await start.locator('[data-article="a_project"]').getByText('Unpublished changes').waitFor();
    await page.getByRole('radio', { name: 'Published 2' }).waitFor();
    await page.mouse.move(700, 800);
    await shoot(page, 'docs-knowledge-base');

    await start.getByRole('button', { name: 'More for Create a project' }).click();
    await page.getByRole('menuitem', { name: 'Move to' }).click();
    await page.getByRole('menuitem', { name: 'Billing' }).click();
    await page.locator('[data-kb-section="c_billing"] [data-article="a_project"]').waitFor();
    assert.deepEqual(screen.calls('kb:moveArticle'), [{ articleId: 'a_project', categoryId: 'c_billing', beforeId: null }]);
    await nav.getByRole('button', { name: /^Billing\s*2$/ }).waitFor();

    await page.locator('[data-article="a_may"]').dragTo(nav.getByRole('button', { name: /^Getting started/ }));
    await waitFor('the dropped article moved', async () => (screen.calls('kb:moveArticle').length === 2 ? true : undefined));
    assert.deepEqual(screen.calls('kb:moveArticle')[1], { articleId: 'a_may', categoryId: 'c_start', beforeId: null });
    await page.locator('[data-kb-section="c_start"] [data-article="a_may"]').waitFor();
    await nav.getByRole('button', { name: /^Billing/ }).click();
    await page.locator('[data-kb-section="c_billing"]').waitFor();
    assert.equal(await page.locator('[data-kb-section="c_start"]').count(), 0);
    await shoot(page, 'docs-category');
  });

  it('reorders the articles of a category by dragging one onto the top half of another', async () => {
    const billing = page.locator('[data-kb-section="c_billing"]');
    const order = () => billing.locator('[data-article]').evaluateAll((rows) => rows.map((row) => row.dataset.article));
    assert.deepEqual(await order(), ['a_bank', 'a_project']);
    await billing.locator('[data-article="a_project"]').dragTo(billing.locator('[data-article="a_bank"]'), { targetPosition: { x: 40, y: 6 } });
    await waitFor('the article moved up', async () => ((await order())[0] === 'a_project' ? true : undefined));
    assert.deepEqual(screen.calls('kb:moveArticle').at(-1), { articleId: 'a_project', categoryId: 'c_billing', beforeId: 'a_bank' });
    assert.deepEqual(store.articles.filter((a) => a.categoryId === 'c_billing').sort((a, b) => a.kbOrder - b.kbOrder).map((a) => a._id), ['a_project', 'a_bank']);
  });

  it('creates a category with its name in the help centre’s other language', async () => {
    store.languages = { enabled: true, defaultLang: 'en', others: ['fr'] };
    await screen.refresh();
    await page.getByRole('list', { name: 'Docs categories' }).getByRole('button', { name: 'New category' }).click();
    const dialog = page.getByRole('dialog', { name: 'New category' });
    await dialog.getByRole('textbox', { name: 'Name', exact: true }).fill('Refunds');
    await dialog.getByRole('textbox', { name: 'Name in French' }).fill(' Remboursements ');
    await dialog.getByRole('textbox', { name: 'Description in French' }).fill('Quand et comment rembourser.');
    await shoot(page, 'docs-category-translations');
    await dialog.getByRole('button', { name: 'Create category' }).click();
    await page.getByText('Category created').first().waitFor();
    assert.deepEqual(screen.calls('kb:createCategory'), [{ name: 'Refunds', icon: '', parentId: null }]);
    assert.deepEqual(screen.calls('kb:updateCategory'), [
      { categoryId: 'c_refunds', name: 'Refunds', description: null, icon: '', visibility: 'public', translations: { fr: { name: 'Remboursements', description: 'Quand et comment rembourser.' } } },
    ]);
    store.languages = { enabled: false, defaultLang: 'en', others: [] };
    await screen.refresh();
  });

  it('sets up the help centre with its colour stored in lower case and a header link written out', async () => {
    await page.getByRole('list', { name: 'Docs categories' }).getByRole('button', { name: 'Help centre' }).click();
    await page.getByText('Not live: only members can see it').waitFor();
    await page.getByRole('textbox', { name: 'Name' }).fill('Acme Help Centre');
    await page.getByRole('textbox', { name: 'Brand colour', exact: true }).fill('#FF5A1F');
    await page.getByRole('textbox', { name: 'Tagline (optional)' }).fill('Answers from the Acme team');
    await page.getByRole('radio', { name: 'Public' }).click();
    await page.getByRole('switch', { name: 'Live' }).click();
    await page.getByText('Live: anyone with the link can see it').waitFor();
    await page.locator('[data-help-centre-preview]').getByText('Answers from the Acme team').waitFor();
    await shoot(page, 'docs-help-centre');
    await page.getByRole('button', { name: 'Save changes' }).click();
    await page.getByText('Help centre saved and live').first().waitFor();
    assert.deepEqual(screen.calls('kb:saveSite'), [{ name: 'Acme Help Centre', slug: 'acme-help', tagline: 'Answers from the Acme team', brandColor: '#ff5a1f', visibility: 'public', live: true }]);

    await page.getByRole('button', { name: 'Edit links' }).click();
    const drawer = page.getByRole('dialog', { name: 'Header links' });
    await drawer.getByText('No header links yet.', { exact: false }).waitFor();
    await drawer.getByRole('button', { name: 'Add link' }).click();
    await drawer.getByRole('textbox', { name: 'Link text' }).fill('Support');
    await drawer.getByRole('textbox', { name: 'Address' }).fill('ftp://files.acme.test');
    await drawer.getByRole('textbox', { name: 'Link text' }).click();
    await drawer.getByText('Use an https:// or mailto: link.').waitFor();
    await drawer.getByRole('textbox', { name: 'Address' }).fill('support.acme.test:8443/help');
    await drawer.getByRole('textbox', { name: 'Link text' }).click();
    await drawer.getByText('Use an https:// or mailto: link.').waitFor({ state: 'detached' });
    await shoot(page, 'docs-header-links');
    await drawer.getByRole('button', { name: 'Save links' }).click();
    await page.getByText('Header links saved').first().waitFor();
    assert.deepEqual(screen.calls('kb:saveHeaderLinks'), [{ links: [{ label: 'Support', url: 'https://support.acme.test:8443/help' }] }]);
    await page.locator('[data-help-centre-preview]').getByText('Support').waitFor();
    await shoot(page, 'docs-help-centre-saved');
  });
});
