import { parse_route } from './parse_route';
import { LIBRARY_ROUTE, type Route } from './route';

export type NavigationTarget = Route | string;
export type WebRouteHandler = (path: string) => void;

/**
 * The main window's router: the current route (the library at start), its subscribers and the one
 * handler of web routes. The page's address is never read or changed: everything that wants
 * another screen calls `navigate`. Page thread only; one per main window.
 */
export class Router {
  private route: Route = LIBRARY_ROUTE;
  // A set keeps the order of subscription, in which subscribers are called.
  private readonly subscribers = new Set<() => void>();
  private webRouteHandler: WebRouteHandler | null = null;

  current(): Route {
    return this.route;
  }

  /** Calls `onChange` after every navigation; gives back the unsubscribe function. */
  subscribe(onChange: () => void): () => void {
    const subscriber = () => onChange();
    this.subscribers.add(subscriber);
    return () => this.subscribers.delete(subscriber);
  }

  /**
   * Shows a route, or the route of a link path. A web route goes to the web-route handler (and is
   * dropped without one) and leaves the current route as it is; any other becomes current, even
   * when it equals the old one, and every subscriber is told.
   */
  navigate(target: NavigationTarget): void {
    const route = typeof target === 'string' ? parse_route(target) : target;
    if (route.name === 'web') {
      this.webRouteHandler?.(route.path);
      return;
    }
    this.route = route;
    for (const subscriber of [...this.subscribers]) subscriber();
  }

  /** The one handler of web routes, replacing any earlier one; null drops web routes. */
  set_web_route_handler(handler: WebRouteHandler | null): void {
    this.webRouteHandler = handler;
  }
}
