import { describe, expect, it } from 'vitest';
import { parse_route, route_query } from './parse_route';
import type { Route } from './route';

const PROJECT = '0f8e1c2a-3b4d-4e5f-8a9b-0c1d2e3f4a5b';

describe('parse_route', () => {
  it.each<[string, Route]>([
    // Bug reports and recording links keep the query of the raw text.
    ['/bug-reports/abc', { name: 'bugReport', id: 'abc' }],
    ['bug-reports/AbC9/?x=1', { name: 'bugReport', id: 'AbC9', query: 'x=1' }],
    ['/bug-reports?x=1', { name: 'recordingLinks', query: 'x=1&tab=bug-reports' }],
    ['/bug-reports?tab=old', { name: 'recordingLinks', query: 'tab=bug-reports' }],
    ['/bug-reports/', { name: 'recordingLinks', query: 'tab=bug-reports' }],
    ['/recording-links', { name: 'recordingLinks' }],
    ['#/recording-links?q=a%20b&tab=x', { name: 'recordingLinks', query: 'q=a+b&tab=x' }],
    ['/recording-links/?', { name: 'recordingLinks' }],
    // Agency paths.
    ['/agency/videos/v1/', { name: 'agencyVideo', id: 'v1' }],
    ['/agency/join/xyz?a=1', { name: 'web', path: '/agency/join/xyz' }],
    ['agency/join/xyz', { name: 'web', path: '/agency/join/xyz' }],
    ['/agency/w42', { name: 'clientWorkspace', id: 'w42' }],
    ['/AGENCY/', { name: 'clients' }],
    ['/agency', { name: 'clients' }],
    // Web videos drop their query.
    ['/videos/abc?x=1', { name: 'web', path: '/videos/abc' }],
    // Projects: exactly 36 characters, nothing after.
    [`#/projects/${PROJECT}`, { name: 'editor', id: PROJECT }],
    [`/projects/${PROJECT.toUpperCase()}`, { name: 'editor', id: PROJECT.toUpperCase() }],
    [`projects/${PROJECT}`, { name: 'editor', id: PROJECT }],
    [`#/projects/${PROJECT}/`, { name: 'library' }],
    [`#/projects/${PROJECT}?x=1`, { name: 'library' }],
    [`#/projects/${PROJECT.slice(1)}`, { name: 'library' }],
    // Guides and the SOP list.
    ['/sops/abc/', { name: 'guide', id: 'abc' }],
    ['#/sops/Abc', { name: 'guide', id: 'Abc' }],
    ['/sops/', { name: 'sops' }],
    [`/sops/${'a'.repeat(64)}`, { name: 'guide', id: 'a'.repeat(64) }],
    [`/sops/${'a'.repeat(65)}`, { name: 'library' }],
    // Library types.
    ['/videos?type=screenshots', { name: 'screenshots' }],
    ['/videos?type=SOPS', { name: 'sops' }],
    ['/videos/?type=Screenshots', { name: 'screenshots' }],
    ['#videos?x=1&type=sops', { name: 'sops' }],
    ['/videos?type=other', { name: 'library' }],
    // Docs: only `category` parameters.
    ['/docs', { name: 'docs' }],
    ['/docs/site/', { name: 'docs', page: 'site' }],
    ['/docs?category=abc', { name: 'docs', category: 'abc' }],
    ['/docs?category=a%20b', { name: 'docs' }],
    ['/docs/site?category=abc', { name: 'docs', page: 'site' }],
    ['/docs?guide=7', { name: 'web', path: '/docs?guide=7' }],
    // Named screens.
    ['/transcripts', { name: 'transcripts' }],
    ['#/Analytics/', { name: 'analytics' }],
    ['screenshots', { name: 'screenshots' }],
    ['/admin', { name: 'admin' }],
    ['/reviews', { name: 'reviews' }],
    // Web sections.
    ['/reviews/new', { name: 'web', path: '/reviews/new' }],
    ['#/reviews/new', { name: 'web', path: '/reviews/new' }],
    ['/reviews?x=1', { name: 'web', path: '/reviews?x=1' }],
    ['/bug-reports/a/b', { name: 'web', path: '/bug-reports/a/b' }],
    ['/reviews/abc?x=1', { name: 'library' }],
    // Everything else.
    ['', { name: 'library' }],
    ['/settings', { name: 'library' }],
    ['#', { name: 'library' }],
    ['%%%', { name: 'library' }],
    ['/agency/a b', { name: 'library' }],
  ])('%j gives %j', (text, route) => {
    expect(parse_route(text)).toEqual(route);
  });
});

describe('route_query', () => {
  it.each<[string, Record<string, string>, string]>([
    ['/recording-links', {}, ''],
    ['/recording-links?', {}, ''],
    ['/recording-links?b=2&a=1', {}, 'b=2&a=1'],
    ['#/recording-links?q=x#later?y=1', {}, 'q=x'],
    ['/x?tab=a&tab=b&c=1', { tab: 'z' }, 'tab=z&c=1'],
    ['/x', { tab: 'bug-reports' }, 'tab=bug-reports'],
    ['/x?q=caf%C3%A9 ok', {}, 'q=caf%C3%A9+ok'],
  ])('%j with %j gives %j', (text, set, query) => {
    expect(route_query(text, set)).toBe(query);
  });
});
