import { route_query } from '../../desktop/router/parse_route';
import type { Route, RouteName } from '../../desktop/router/route';

export interface SearchField {
  readonly placeholder: string;
  /** Whether Ctrl+K or Super+K focuses the field, and its badge shows while it is empty. */
  readonly hasKeyShortcut: boolean;
}

export const LINKS_PLACEHOLDER = 'Search links, recordings and reports';

/** How the search field looks on a route. */
export function search_field(routeName: RouteName): SearchField {
  if (routeName === 'recordingLinks') return { placeholder: LINKS_PLACEHOLDER, hasKeyShortcut: true };
  if (routeName === 'docs') return { placeholder: 'Search docs', hasKeyShortcut: false };
  return { placeholder: 'Search your library', hasKeyShortcut: false };
}

/** The field's text: the links screen's `q`, else the library view's search. */
export function search_text(route: Route, librarySearch: string): string {
  if (route.name !== 'recordingLinks') return librarySearch;
  return new URLSearchParams(route.query ?? '').get('q') ?? '';
}

/** What typing a text does: set the library's search, navigate, or both. */
export interface SearchChange {
  readonly librarySearch?: string;
  readonly navigate?: Route;
}

const LIBRARY_SCREENS: ReadonlySet<RouteName> = new Set(['library', 'screenshots', 'sops', 'media']);

export function search_change(route: Route, text: string): SearchChange {
  if (route.name === 'recordingLinks') {
    const parameters = new URLSearchParams(route_query(`?${route.query ?? ''}`));
    if (text === '') parameters.delete('q');
    else parameters.set('q', text);
    const query = parameters.toString();
    return { navigate: query === '' ? { name: 'recordingLinks' } : { name: 'recordingLinks', query } };
  }
  if (route.name === 'docs' || LIBRARY_SCREENS.has(route.name)) return { librarySearch: text };
  return { librarySearch: text, navigate: { name: 'library' } };
}
