import { describe, expect, it } from 'vitest';
import { before_id_at, before_id_by_step, category_view, check_category_icon, flat_category_tree, make_slug, reorder_writes, site_slug, sort_kb } from './knowledge_base';
import { brand_color, help_centre_path, help_centre_view, merge_languages, NOT_SET_UP_NOTE, site_save_args, text_on_brand } from './help_centre';
import { language_display_name, normalize_language_code } from './language_codes';

describe('knowledge-base names', () => {
  it.each([
    ['lucide:rocket', 'lucide:rocket'],
    [' lucide:zap ', 'lucide:zap'],
    ['lucide:skull', null],
    ['📘', '📘'],
    ['🇫🇷', '🇫🇷'],
    ['a📘', null],
    ['<📘>', null],
    ['📘📘📘📘📘📘📘📘📘', null],
    ['★', null],
  ])('icon %s reads as %s', (icon, expected) => {
    expect(check_category_icon(icon)).toBe(expected);
  });

  it.each([
    ['Billing & Plans', 'billing-and-plans'],
    ['  Café — Crème brûlée!  ', 'cafe-creme-brulee'],
    ['***', ''],
  ])('slug of %s is %s', (text, slug) => {
    expect(make_slug(text)).toBe(slug);
  });

  it.each([
    ['Kb', null],
    ['Search', null],
    ['ab', null],
    ['Acme Help', 'acme-help'],
    ['x'.repeat(60), 'x'.repeat(48)],
  ])('site slug of %s is %s', (name, slug) => {
    expect(site_slug(name)).toBe(slug);
  });
});

describe('knowledge-base order and moves', () => {
  const items = [
    { _id: 'c', order: 1, createdAt: 5 },
    { _id: 'a', createdAt: 1 },
    { _id: 'b', order: 1, createdAt: 5 },
    { _id: 'd', order: 0, createdAt: 9 },
  ];

  it('sorts by order (missing last), then creation, then id', () => {
    expect(sort_kb(items).map((i) => i._id)).toEqual(['d', 'b', 'c', 'a']);
  });

  it.each([
    ['a before d', 'a', 'd', [{ id: 'a', order: 0 }, { id: 'd', order: 1 }, { id: 'b', order: 2 }, { id: 'c', order: 3 }]],
    ['d last', 'd', null, [{ id: 'b', order: 0 }, { id: 'a', order: 2 }, { id: 'd', order: 3 }]],
    ['d before itself', 'd', 'd', [{ id: 'b', order: 0 }, { id: 'a', order: 2 }, { id: 'd', order: 3 }]],
  ])('writes for %s', (_name, moved, before, writes) => {
    expect(reorder_writes(sort_kb(items), moved, before)).toEqual(writes);
  });

  it('writes only what changed, and always the moved one', () => {
    const stored = [{ _id: 'x', order: 0 }, { _id: 'y', order: 1 }, { _id: 'z', order: 2 }];
    expect(reorder_writes(stored, 'z', null)).toEqual([{ id: 'z', order: 2 }]);
  });

  it.each([
    [0, 'b'],
    [1.9, 'c'],
    [-3, 'b'],
    [2, null],
    [10, null],
  ])('index %d puts a before %s', (index, before) => {
    expect(before_id_at(['a', 'b', 'c'], 'a', index)).toBe(before);
  });

  it.each([
    ['b', -1, 'a'],
    ['b', 1, null],
    ['a', -1, undefined],
    ['c', 1, undefined],
  ] as const)('moving %s by %d puts it before %s', (id, step, before) => {
    expect(before_id_by_step(['a', 'b', 'c'], id, step)).toBe(before);
  });

  it('keeps two levels: orphans and grandchildren rise to the top', () => {
    const categories = [
      { _id: 'top', name: 'Top', order: 1 },
      { _id: 'kid', name: 'Kid', parentId: 'top', order: 0 },
      { _id: 'grandkid', name: 'Grandkid', parentId: 'kid' },
      { _id: 'orphan', name: 'Orphan', parentId: 'gone', order: 0 },
    ];
    expect(flat_category_tree(categories).map((row) => `${row.depth}:${row.category._id}`)).toEqual(['0:orphan', '0:top', '1:kid', '0:grandkid']);
    expect(category_view(categories[0]!)).toMatchObject({ categoryId: 'top', visibility: 'public' });
  });
});

describe('the help centre', () => {
  it.each([
    [' #FFCC00 ', '#ffcc00', '#0f172a'],
    ['#2563EB', '#2563eb', '#ffffff'],
    ['red', '#2563eb', '#ffffff'],
    ['#fff', '#2563eb', '#ffffff'],
    ['#ffffff', '#ffffff', '#0f172a'],
  ])('brand colour %s is %s with text %s', (given, stored, text) => {
    expect(brand_color(given)).toBe(stored);
    expect(text_on_brand(stored)).toBe(text);
  });

  it.each([
    [{ kind: 'home' }, null, '/kb/acme'],
    [{ kind: 'category', categoryId: 'c1' }, 'fr', '/kb/acme/fr/c/c1'],
    [{ kind: 'article', articleId: 'a1' }, null, '/kb/acme/a/a1'],
    [{ kind: 'search', query: 'log in & out' }, 'de', '/kb/acme/de/search?q=log%20in%20%26%20out'],
    [{ kind: 'search' }, null, '/kb/acme/search'],
    [{ kind: 'release-notes' }, null, '/kb/acme/release-notes'],
  ] as const)('path of %o in %s', (page, language, path) => {
    expect(help_centre_path('acme', page, language)).toBe(path);
  });

  it('views a site not set up from its suggestions and defaults', () => {
    const view = help_centre_view({ suggested: { name: 'Acme', slug: 'acme' }, canManage: true }, null);
    expect(view).toEqual({
      configured: false,
      name: 'Acme',
      slug: 'acme',
      sitePath: '/kb/acme',
      tagline: '',
      brandColor: '#2563eb',
      visibility: 'internal',
      live: false,
      headerLinks: [],
      logoUrl: null,
      languages: { enabled: false, defaultLang: 'en', others: [] },
      canManage: true,
      note: NOT_SET_UP_NOTE,
    });
    expect(help_centre_view(null, null)).toMatchObject({ configured: false, name: '', canManage: false });
    expect(site_save_args(view, { live: true, tagline: '' })).toEqual({ name: 'Acme', slug: 'acme', tagline: '', brandColor: '#2563eb', visibility: 'internal', live: true });
    expect(merge_languages(null, { others: ['fr'] })).toEqual({ enabled: false, defaultLang: 'en', others: ['fr'] });
  });

  it.each([
    ['pt_br', 'pt-BR'],
    ['zh-hant-tw', 'zh-Hant-TW'],
    [' EN ', 'en'],
    ['sr-latn-rs-valencia', 'sr-Latn-RS-valencia'],
    ['english', null],
    ['x', null],
    [12, null],
    ['en-' + 'a'.repeat(30), null],
  ])('language code %o reads as %s', (code, expected) => {
    expect(normalize_language_code(code)).toBe(expected);
  });

  it('names languages in the interface language, or by their code', () => {
    expect(language_display_name('fr')).toBe('French');
    expect(language_display_name('pt-BR')).toBe('Brazilian Portuguese');
    expect(language_display_name('qq')).toBe('qq');
  });
});
