import { createContext, type ReactNode, useContext, useSyncExternalStore } from 'react';
import type { Route } from './route';
import type { NavigationTarget, Router } from './router';

const RouterContext = createContext<Router | null>(null);

/** Provides the main window's router to every screen below it. */
export function RouterProvider({ router, children }: { readonly router: Router; readonly children: ReactNode }) {
  return <RouterContext.Provider value={router}>{children}</RouterContext.Provider>;
}

export function useRouter(): Router {
  const router = useContext(RouterContext);
  if (router === null) throw new Error('useRouter is used outside the RouterProvider');
  return router;
}

/** The current route; the component is drawn again after every navigation that changes it. */
export function useRoute(): Route {
  const router = useRouter();
  return useSyncExternalStore(
    (onChange) => router.subscribe(onChange),
    () => router.current(),
  );
}

/** `navigate` of the window's router: a `Route` or a link path. */
export function useNavigate(): (target: NavigationTarget) => void {
  const router = useRouter();
  return (target) => router.navigate(target);
}
