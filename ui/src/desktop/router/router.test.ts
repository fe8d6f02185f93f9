import { describe, expect, it } from 'vitest';
import { route_params, route_pathname, route_search_text } from './route_adapters';
import type { Route } from './route';
import { Router } from './router';

describe('Router.navigate', () => {
  it('starts in the library and tells every subscriber in order, also for an equal route', () => {
    const router = new Router();
    const calls: string[] = [];
    router.subscribe(() => calls.push('first'));
    const unsubscribe = router.subscribe(() => calls.push('second'));
    expect(router.current()).toEqual({ name: 'library' });
    router.navigate({ name: 'library' });
    router.navigate('/transcripts');
    unsubscribe();
    router.navigate({ name: 'settings', section: 'about' });
    expect(calls).toEqual(['first', 'second', 'first', 'second', 'first']);
    expect(router.current()).toEqual({ name: 'settings', section: 'about' });
  });

  it('hands web routes to the handler and keeps the current route', () => {
    const router = new Router();
    const opened: string[] = [];
    let told = 0;
    router.subscribe(() => told++);
    router.navigate('/analytics');
    router.navigate('/reviews/new');
    router.set_web_route_handler((path) => opened.push(path));
    router.navigate('/agency/join/xyz?a=1');
    router.navigate({ name: 'web', path: '/videos/abc' });
    router.set_web_route_handler(null);
    router.navigate('/reviews/new');
    expect(opened).toEqual(['/agency/join/xyz', '/videos/abc']);
    expect(router.current()).toEqual({ name: 'analytics' });
    expect(told).toBe(1);
  });
});

describe('route adapters', () => {
  it.each<[Route, Record<string, string>, string, string]>([
    [{ name: 'clientWorkspace', id: 'w1' }, { workspaceId: 'w1' }, '/', ''],
    [{ name: 'agencyVideo', id: 'v1' }, { id: 'v1' }, '/', ''],
    [{ name: 'guide', id: 'g1' }, { id: 'g1' }, '/', ''],
    [{ name: 'recordingLinks', query: 'q=a&tab=x' }, {}, '/recording-links', 'q=a&tab=x'],
    [{ name: 'recordingLinks' }, {}, '/recording-links', ''],
    [{ name: 'bugReport', id: 'b1', query: 'x=1' }, {}, '/bug-reports/b1', 'x=1'],
    [{ name: 'docs', page: 'site' }, {}, '/docs/site', ''],
    [{ name: 'docs', category: 'c1' }, {}, '/docs', 'category=c1'],
    [{ name: 'docs' }, {}, '/docs', ''],
    [{ name: 'editor', id: 'p' }, {}, '/', ''],
    [{ name: 'library' }, {}, '/', ''],
  ])('%j has the params %j, the path %j and the query %j', (route, params, pathname, search) => {
    expect(route_params(route)).toEqual(params);
    expect(route_pathname(route)).toBe(pathname);
    expect(route_search_text(route)).toBe(search);
  });
});
