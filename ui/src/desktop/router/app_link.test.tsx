// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { AppLink } from './app_link';
import { type AppRouter, useAppRouter, useRouteSearchParams } from './route_adapters';
import { Router } from './router';
import { RouterProvider } from './router_context';

describe('the web-style adapters', { timeout: 30_000 }, () => {
  it('follows a link inside the window unless its own handler prevented that', async () => {
    const router = new Router();
    const opened: string[] = [];
    router.set_web_route_handler((path) => opened.push(path));
    render(
      <RouterProvider router={router}>
        <AppLink href="/agency/w42" prefetch>
          Workspace
        </AppLink>
        <AppLink href="/transcripts" onClick={(event) => event.preventDefault()}>
          Kept
        </AppLink>
        <AppLink href="/videos/abc?x=1">Web video</AppLink>
      </RouterProvider>,
    );
    await userEvent.click(screen.getByText('Workspace'));
    expect(router.current()).toEqual({ name: 'clientWorkspace', id: 'w42' });
    await userEvent.click(screen.getByText('Kept'));
    expect(router.current()).toEqual({ name: 'clientWorkspace', id: 'w42' });
    await userEvent.click(screen.getByText('Web video'));
    expect(opened).toEqual(['/videos/abc']);
    // The page's own address never changes.
    expect(window.location.pathname).toBe('/');
  });

  it('pushes, replaces and goes back by navigating, and keeps the query object while its text stays', () => {
    const router = new Router();
    let appRouter: AppRouter | null = null;
    const seen: URLSearchParams[] = [];
    function Probe() {
      appRouter = useAppRouter();
      seen.push(useRouteSearchParams());
      return null;
    }
    render(
      <RouterProvider router={router}>
        <Probe />
      </RouterProvider>,
    );
    act(() => appRouter!.push('/recording-links?q=bug'));
    act(() => appRouter!.replace({ name: 'recordingLinks', query: 'q=bug' }));
    expect(seen.at(-1)?.get('q')).toBe('bug');
    expect(seen.at(-1)).toBe(seen.at(-2));
    act(() => appRouter!.push('/bug-reports/b1?x=2'));
    expect(seen.at(-1)?.get('x')).toBe('2');
    act(() => appRouter!.back());
    expect(router.current()).toEqual({ name: 'library' });
    expect([...seen.at(-1)!]).toEqual([]);
  });
});
