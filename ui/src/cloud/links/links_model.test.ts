import { describe, expect, it } from 'vitest';
import { group_links, is_expanded, item_duration, link_summary, read_link_filters, read_links_reply, seen_ago, show_counts, visible_groups, write_link_filters, type LinkFilters } from './links_model';
import { link_payload, origins_summary, site_status_line, split_origins, unseen_sites_notice, type LinkForm } from './capture_sites_model';
import { check_site_address } from './site_address';
import { read_sites_reply } from './capture_sites_model';

const NOW = Date.UTC(2026, 5, 1, 12);
const DAY = 86_400_000;

const reply = read_links_reply({
  enabled: true,
  secretConfigured: true,
  captureSites: 1,
  links: [
    { _id: 'l_checkout', name: 'Checkout bug', instructions: 'Show us the checkout failing\nthen stop', status: 'open', bugReport: { formatId: 'default' }, uses: 2, maxUses: 5, createdAt: NOW - 5 * DAY, expiresAt: NOW + 7 * DAY, mine: true, canManage: true, token: 't1' },
    { _id: 'l_demo', name: 'Demo feedback', instructions: '', status: 'expired', uses: 1, createdAt: NOW - 9 * DAY, expiresAt: NOW - DAY, createdBy: 'Grace', canManage: false },
    { _id: 'l_off', name: 'Onboarding', status: 'off', enabled: false, uses: 0, createdAt: NOW - DAY, mine: true },
  ],
  submissions: [
    { _id: 's1', linkId: 'l_checkout', videoId: 'v1', guestName: 'Kat', createdAt: NOW - 2 * DAY, seen: true },
    { _id: 's2', linkId: 'l_checkout', videoId: 'v2', guestEmail: 'bo@shop.test', description: 'Cart empties', createdAt: NOW - DAY, seen: false },
    { _id: 's3', linkId: 'l_demo', videoId: 'v3', videoTitle: 'Dashboard tour', createdAt: NOW - 8 * DAY, seen: true },
  ],
})!;
const reports = [
  { id: 'r1', videoId: 'v1', linkId: 'l_checkout', title: 'Pay button does nothing', guestName: 'Kat', createdAt: NOW - 2 * DAY, durationMs: 61_200, thumbnailUrl: null, severity: 'high', status: 'awaiting_draft' as const },
  { id: 'r9', videoId: 'v9', linkId: null, title: 'Crash on save', guestName: null, createdAt: NOW - 3 * DAY, durationMs: null, thumbnailUrl: null, severity: null, status: 'draft' as const },
];
const groups = group_links(reply.links, reply.submissions, reports);
const shown = (filters: Partial<LinkFilters>) => visible_groups(groups, { show: 'all', status: 'any', sort: 'newest', q: '', ...filters }).map((g) => `${g.id ?? 'none'}:${g.items.map((i) => i.id).join(',')}`);

describe('link groups', () => {
  it('groups submissions under their link, newest first, reports in place of their recordings and the rest last', () => {
    expect(groups.map((g) => [g.id, g.items.map((i) => `${i.kind}:${i.id}:${i.title}:${i.guest}:${i.isNew}`), g.isBugReports])).toEqual([
      ['l_checkout', ['recording:s2:Cart empties:bo@shop.test:true', 'report:r1:Pay button does nothing:Kat:false'], true],
      ['l_demo', ['recording:s3:Dashboard tour:Guest:false'], false],
      ['l_off', [], false],
      [null, ['report:r9:Crash on save:Guest:false'], true],
    ]);
    expect(groups[0]!.items[1]!.path).toBe('/bug-reports/r1');
    expect(groups[0]!.items[0]!.path).toBe('/videos/v2');
  });

  it.each<[string, Partial<LinkFilters>, string[]]>([
    ['all, newest', {}, ['l_off:', 'l_checkout:s2,r1', 'l_demo:s3', 'none:r9']],
    ['oldest', { sort: 'oldest' }, ['l_demo:s3', 'l_checkout:s2,r1', 'l_off:', 'none:r9']],
    ['most recordings', { sort: 'recordings' }, ['l_checkout:s2,r1', 'l_demo:s3', 'l_off:', 'none:r9']],
    ['by name', { sort: 'name' }, ['l_checkout:s2,r1', 'l_demo:s3', 'l_off:', 'none:r9']],
    ['links only', { show: 'links' }, ['l_off:', 'l_demo:s3']],
    ['bug reports', { show: 'bug-reports' }, ['l_checkout:s2,r1', 'none:r9']],
    ['active', { status: 'active' }, ['l_checkout:s2,r1']],
    ['off', { status: 'off' }, ['l_off:']],
    ['expired', { status: 'expired' }, ['l_demo:s3']],
    ['drafts', { status: 'drafts' }, ['l_checkout:s2,r1', 'none:r9']],
    ['a search on one item', { q: 'PAY' }, ['l_checkout:r1']],
    ['a search on severity', { q: 'high' }, ['l_checkout:r1']],
    ['a search on instructions', { q: 'checkout failing' }, ['l_checkout:s2,r1']],
    ['a search on the no-link group', { q: 'from no link' }, ['none:r9']],
  ])('lists %s', (_name, filters, expected) => {
    expect(shown(filters)).toEqual(expected);
  });

  it('counts linked groups on the show buttons and opens the first group with items', () => {
    expect(show_counts(groups)).toEqual({ all: 3, links: 2, 'bug-reports': 1 });
    const list = visible_groups(groups, { show: 'all', status: 'any', sort: 'newest', q: '' });
    expect(list.map((g) => is_expanded(g, list, new Map(), false))).toEqual([false, true, false, false]);
    expect(list.map((g) => is_expanded(g, list, new Map([['l_checkout', false]]), true))).toEqual([false, false, true, true]);
  });

  it('sums a link up', () => {
    expect(link_summary(groups[0]!, NOW)).toBe('2 of 5 recordings · 1 to draft · Expires Jun 8, 2026 · Show us the checkout failing');
    expect(link_summary(groups[1]!, NOW)).toBe('1 recording · Expired May 31, 2026 · by Grace');
    expect(link_summary(groups[3]!, NOW)).toBe('1 report made from a recording, not through a link');
    const long = { ...groups[2]!, link: { ...groups[2]!.link!, instructions: 'x'.repeat(61) } };
    expect(link_summary(long, NOW)).toBe(`0 recordings · No expiry · ${'x'.repeat(59)}…`);
  });
});

describe('the page address of the list', () => {
  it.each([
    ['show=links&status=off&sort=name&q=pay', { show: 'links', status: 'off', sort: 'name', q: 'pay' }],
    ['tab=bugs', { show: 'bug-reports', status: 'any', sort: 'newest', q: '' }],
    ['status=weird&sort=', { show: 'all', status: 'any', sort: 'newest', q: '' }],
  ])('reads %s', (query, filters) => {
    expect(read_link_filters(new URLSearchParams(query))).toEqual(filters);
  });

  it('writes only what differs from the defaults and keeps the drawer', () => {
    const query = new URLSearchParams('panel=settings&tab=bug-reports&q=old');
    expect(write_link_filters(query, { show: 'bug-reports', status: 'any', sort: 'newest', q: '' }).toString()).toBe('panel=settings&show=bug-reports');
  });
});

describe('capture sites and links', () => {
  it('splits typed origins at commas and lines', () => {
    expect(split_origins('https://a.test, https://b.test\n\n  \n')).toEqual(['https://a.test', 'https://b.test']);
    expect(origins_summary(['https://a.test', 'https://*.b.test'])).toBe('a.test +1');
  });

  it.each([
    [{}, 'Not seen yet'],
    [{ helloAt: NOW - 30_000 }, 'Connected · last seen just now'],
    [{ helloAt: NOW - 10 * 60_000, lastSeenAt: NOW - 90 * 60_000, lastSeenOrigin: 'https://a.test' }, 'Connected · last seen 10 min ago on https://a.test'],
    [{ lastSeenAt: NOW - 5 * 3_600_000 }, 'Connected · last seen 5 h ago'],
    [{ lastSeenAt: NOW - 1.2 * DAY }, 'Connected · last seen 1 day ago'],
    [{ lastSeenAt: NOW - 3 * DAY }, 'Connected · last seen 3 days ago'],
  ])('status of %o reads %s', (seen, line) => {
    const site = read_sites_reply({ sites: [{ _id: 's', name: 'Shop', ...seen }] })!.sites[0]!;
    expect(site_status_line(site, NOW)).toBe(line);
  });

  it('notices enabled sites never seen', () => {
    const sites = read_sites_reply({ sites: [{ _id: 'a' }, { _id: 'b' }, { _id: 'c', enabled: false }, { _id: 'd', helloAt: 1 }] })!.sites;
    expect(unseen_sites_notice(sites)).toBe("2 capture sites haven't been used yet.");
    expect(unseen_sites_notice(sites.slice(1))).toBe("A capture site hasn't been used yet.");
  });

  const form: LinkForm = { name: ' Checkout ', instructions: '', expiry: 'none', maxUses: '', allowCamera: false, bugReport: false, formatId: 'default', startUrl: 'https://shop.test' };
  it.each<[string, Partial<LinkForm>, { expiresAt: number | null; startUrl: string | null } | null, unknown]>([
    ['no expiry and no maximum', {}, null, { name: 'Checkout', expiresAt: null, maxUses: null, bugReport: null, startUrl: null }],
    ['7 days, 10 at most, as a bug report', { expiry: '7', maxUses: '10', bugReport: true }, null, { expiresAt: NOW + 7 * DAY, maxUses: 10, bugReport: { formatId: 'default' }, startUrl: 'https://shop.test' }],
    ['kept expiry and start page', { expiry: 'keep' }, { expiresAt: 5, startUrl: 'https://old.test' }, { expiresAt: 5, startUrl: 'https://shop.test' }],
    ['no name', { name: '  ' }, null, 'Give the link a name.'],
    ['a maximum past 1,000', { maxUses: '1001' }, null, 'Max recordings is a whole number from 1 to 1,000.'],
  ])('sends %s', (_name, change, current, expected) => {
    const payload = link_payload({ ...form, ...change }, current, NOW);
    if (typeof expected === 'string') expect(payload).toBe(expected);
    else expect(payload).toMatchObject(expected as object);
  });

  it('writes times and durations as the list shows them', () => {
    expect([seen_ago(NOW - 59_000, NOW), seen_ago(NOW - 150_000, NOW)]).toEqual(['just now', '3 min ago']);
    expect([item_duration(61_200), item_duration(59_000)]).toEqual(['1:02', '0:59']);
  });
});

describe('the capture-site address check', () => {
  it.each([
    ['app.shop.example.com/login?x=1', 'https://app.shop.example.com', 'app.shop.example.com', []],
    ['shop.test', 'https://shop.test', 'shop.test', ['https://www.shop.test']],
    ['https://www.shop.test:8443/a', 'https://www.shop.test:8443', 'shop.test', ['https://shop.test:8443']],
    ['localhost:3000', 'http://localhost:3000', 'localhost', []],
    ['http://127.0.0.1:8080/x', 'http://127.0.0.1:8080', '127.0.0.1', []],
    ['https://10.0.0.1', 'https://10.0.0.1', '10.0.0.1', []],
  ])('reads %s as %s', (input, origin, name, alternates) => {
    expect(check_site_address(input)).toEqual({ ok: true, site: { origin, host: expect.any(String), name, alternates } });
  });

  it.each([
    ['  ', 'Paste an address from your site, such as https://app.example.com/login.'],
    ['shop.test/a b', 'An address has no spaces. Paste one address from your site.'],
    ['https://exa mple', 'An address has no spaces. Paste one address from your site.'],
    ['https://[bad', "That isn't a web address. Paste one from your browser's address bar, such as https://app.example.com/login."],
    ['ftp://files.test', 'Use a web address that starts with https://.'],
    ['http://shop.test', 'Use https://shop.test: plain http is allowed only for localhost.'],
    ['https://intranet', "Use the site's full domain, such as app.example.com."],
  ])('refuses %s', (input, message) => {
    expect(check_site_address(input)).toEqual({ ok: false, message });
  });
});
