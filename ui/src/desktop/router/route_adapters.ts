import { useMemo } from 'react';
import type { Route } from './route';
import type { NavigationTarget } from './router';
import { useRoute, useRouter } from './router_context';

/** The router object that screens written for the web application expect. */
export interface AppRouter {
  push(target: NavigationTarget): void;
  replace(target: NavigationTarget): void;
  /** There is no history: back leads to the library. */
  back(): void;
  forward(): void;
  refresh(): void;
  prefetch(target: string): void;
}

export function useAppRouter(): AppRouter {
  const router = useRouter();
  return useMemo(
    () => ({
      push: (target) => router.navigate(target),
      replace: (target) => router.navigate(target),
      back: () => router.navigate({ name: 'library' }),
      forward: () => undefined,
      refresh: () => undefined,
      prefetch: () => undefined,
    }),
    [router],
  );
}

export function route_params(route: Route): Readonly<Record<string, string>> {
  switch (route.name) {
    case 'clientWorkspace':
      return { workspaceId: route.id };
    case 'agencyVideo':
    case 'guide':
      return { id: route.id };
    default:
      return {};
  }
}

export function route_pathname(route: Route): string {
  switch (route.name) {
    case 'recordingLinks':
      return '/recording-links';
    case 'bugReport':
      return `/bug-reports/${route.id}`;
    case 'docs':
      return route.page === 'site' ? '/docs/site' : '/docs';
    default:
      return '/';
  }
}

/** The text of the route's query parameters: its query, or the docs category. */
export function route_search_text(route: Route): string {
  switch (route.name) {
    case 'recordingLinks':
    case 'bugReport':
      return route.query ?? '';
    case 'docs':
      return route.category === undefined ? '' : new URLSearchParams({ category: route.category }).toString();
    default:
      return '';
  }
}

/** `{workspaceId}` on a client workspace, `{id}` on a client video or a guide, else nothing. */
export function useRouteParams(): Readonly<Record<string, string>> {
  const route = useRoute();
  return useMemo(() => route_params(route), [route]);
}

export function useRoutePathname(): string {
  return route_pathname(useRoute());
}

/** The route's query parameters; the same object while their text is unchanged. */
export function useRouteSearchParams(): URLSearchParams {
  const text = route_search_text(useRoute());
  return useMemo(() => new URLSearchParams(text), [text]);
}
