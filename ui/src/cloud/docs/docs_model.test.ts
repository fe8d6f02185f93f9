import { describe, expect, it } from 'vitest';
import { article_drop, drop_half } from './article_moves';
import { category_drop } from './category_moves';
import { article_age, edited_ago, filter_articles, list_sections, present_types, publication_state, read_articles, read_categories, selected_category, status_counts, translations_to_send } from './docs_model';
import { add_language } from './languages_card';

const NOW = Date.UTC(2026, 11, 19, 12);
const categories = read_categories([
  { _id: 'start', name: 'Getting started', order: 0 },
  { _id: 'billing', name: 'Billing', order: 1 },
  { _id: 'invoices', name: 'Invoices', parentId: 'billing', order: 0 },
  { _id: 'refunds', name: 'Refunds', parentId: 'billing', order: 1 },
]);
const articles = read_articles([
  { _id: 'a1', title: 'Invite a teammate', types: ['task'], revision: 3, publishedRevision: 3, categoryId: 'start', kbOrder: 1 },
  { _id: 'a2', title: 'Connect your bank', summary: 'Payouts in two days', types: ['task', 'concept'], revision: 5, publishedRevision: 4, categoryId: 'billing', kbOrder: 0 },
  { _id: 'a3', title: 'Download invoices', types: ['reference'], revision: 1, categoryId: 'invoices' },
  { _id: 'a4', title: 'What changed in May', types: ['release_note'], revision: 1, categoryId: 'deleted-category' },
  { _id: 'a5', title: 'Create a project', types: ['task'], revision: 2, publishedRevision: 2, categoryId: 'start', kbOrder: 0 },
]);
const ids = (list: readonly { readonly _id: string }[]) => list.map((item) => item._id);

describe('the knowledge base list', () => {
  it('counts a published article edited since under published, not drafts', () => {
    expect(articles.map(publication_state)).toEqual(['published', 'changed', 'draft', 'draft', 'published']);
    expect(status_counts(articles)).toEqual({ all: 5, drafts: 2, published: 3 });
  });

  it.each([
    [{ status: 'drafts', type: 'all', query: '' }, ['a3', 'a4']],
    [{ status: 'published', type: 'task', query: '' }, ['a1', 'a2', 'a5']],
    [{ status: 'all', type: 'concept', query: '' }, ['a2']],
    [{ status: 'all', type: 'all', query: 'PAYOUTS' }, ['a2']],
  ] as const)('filters %o', (filters, expected) => {
    expect(ids(filter_articles(articles, filters))).toEqual(expected);
  });

  it('lists present types by their label', () => {
    expect(present_types(articles)).toEqual(['concept', 'reference', 'release_note', 'task']);
  });

  it.each([
    ['all articles', null, ['start:a5,a1', 'billing:a2', 'invoices:a3', 'refunds:', 'none:a4']],
    ['a top-level category with its children', 'billing', ['billing:a2', 'invoices:a3', 'refunds:']],
    ['a sub-category', 'refunds', ['refunds:']],
    ['uncategorized, with an article whose category is gone', 'uncategorized', ['none:a4']],
  ])('makes the sections of %s', (_name, selected, expected) => {
    expect(list_sections(articles, categories, selected).map((s) => `${s.id ?? 'none'}:${ids(s.articles).join(',')}`)).toEqual(expected);
  });

  it('shows all articles for a category id that does not exist', () => {
    expect([selected_category('nope', categories), selected_category('billing', categories), selected_category('uncategorized', categories), selected_category(undefined, categories)]).toEqual([
      null,
      'billing',
      'uncategorized',
      null,
    ]);
  });

  it.each([
    [30_000, 'just now', 'Edited just now'],
    [5 * 60_000, '5 min ago', 'Edited 5 min ago'],
    [3 * 3_600_000, '3 h ago', 'Edited 3 h ago'],
    [2 * 86_400_000, '2 d ago', 'Edited Dec 17, 2026'],
    [9 * 86_400_000, 'Dec 10, 2026', 'Edited Dec 10, 2026'],
  ])('ages an article edited %d ms ago', (ago, age, edited) => {
    expect(article_age(NOW - ago, NOW)).toBe(age);
    expect(edited_ago(NOW - ago, NOW)).toBe(edited);
  });
});

describe('moving categories and languages', () => {
  it.each([
    ['before a sibling', 'start', 'billing', 'before', { parentId: null, beforeId: 'billing' }],
    ['after the last sibling', 'start', 'billing', 'after', { parentId: null, beforeId: null }],
    ['a child after its sibling', 'invoices', 'refunds', 'after', { parentId: 'billing', beforeId: null }],
    ['a leaf into another parent', 'start', 'invoices', 'before', { parentId: 'billing', beforeId: 'invoices' }],
    ['a parent under another parent', 'billing', 'invoices', 'after', 'refused'],
    ['onto itself', 'start', 'start', 'before', null],
  ] as const)('drops %s', (_name, moved, target, half, plan) => {
    expect(category_drop(categories, moved, target, half)).toEqual(plan);
  });

  it('adds a language once, never the default, at most eleven', () => {
    const base = { enabled: true, defaultLang: 'en', others: ['fr'] };
    expect(add_language(base, 'pt_br')).toEqual({ ...base, others: ['fr', 'pt-BR'] });
    expect(add_language(base, 'EN')).toBe(base);
    expect(add_language(base, 'fr')).toBe(base);
    const full = { ...base, others: ['a1', 'b1', 'c1', 'd1', 'e1', 'f1', 'g1', 'h1', 'i1', 'j1', 'k1'].map((c) => c.slice(0, 1) + 'x') };
    expect(add_language(full, 'de')).toBe(full);
    expect(add_language(base, 'not a code')).toBe('Use a language code such as fr, de or pt-BR.');
  });
});

describe('reordering articles by dragging', () => {
  const ids = ['a', 'b', 'c', 'd'];
  it.each([
    ['d before a', 'd', 'a', 'before', { ids: ['d', 'a', 'b', 'c'], beforeId: 'a' }],
    ['a after d', 'a', 'd', 'after', { ids: ['b', 'c', 'd', 'a'], beforeId: null }],
    ['a after b', 'a', 'b', 'after', { ids: ['b', 'a', 'c', 'd'], beforeId: 'c' }],
    ['c before b', 'c', 'b', 'before', { ids: ['a', 'c', 'b', 'd'], beforeId: 'b' }],
    ['b after a (where it is)', 'b', 'a', 'after', undefined],
    ['b before c (where it is)', 'b', 'c', 'before', undefined],
    ['a onto itself', 'a', 'a', 'before', undefined],
    ['one from another section', 'x', 'a', 'before', undefined],
    ['onto one of another section', 'a', 'x', 'after', undefined],
  ] as const)('drops %s', (_name, moved, target, half, expected) => {
    expect(article_drop(ids, moved, target, half)).toEqual(expected);
  });

  it('takes the half of a row across a list and along the grid', () => {
    const box = { left: 100, top: 10, width: 200, height: 40 };
    expect([drop_half(box, { x: 120, y: 20 }, false), drop_half(box, { x: 120, y: 40 }, false)]).toEqual(['before', 'after']);
    expect([drop_half(box, { x: 150, y: 45 }, true), drop_half(box, { x: 250, y: 15 }, true)]).toEqual(['before', 'after']);
  });
});

describe('category translations', () => {
  it('reads the translations that have a name, and sends those of the other languages trimmed and clipped', () => {
    const [category] = read_categories([{ _id: 'c', name: 'Billing', translations: { fr: { name: 'Facturation', description: 'Vos factures' }, de: { name: ' ' }, es: 'x' } }]);
    expect(category!.translations).toEqual({ fr: { name: 'Facturation', description: 'Vos factures' } });
    const edits = { fr: { name: ' Facturation ', description: '  ' }, de: { name: 'R'.repeat(90), description: 'D'.repeat(310) }, it: { name: '', description: 'orphan' }, es: { name: 'Pagos', description: '' } };
    expect(translations_to_send(edits, ['fr', 'de', 'it'])).toEqual({ fr: { name: 'Facturation' }, de: { name: 'R'.repeat(80), description: 'D'.repeat(300) } });
    expect(translations_to_send({}, ['fr'])).toEqual({});
  });
});
