/** The main window's current screen, with the values that screen needs. */
export type Route =
  | { readonly name: 'library' }
  | { readonly name: 'editor'; readonly id: string; readonly view?: string; readonly version?: string }
  | { readonly name: 'sop'; readonly id: string }
  | { readonly name: 'guide'; readonly id: string }
  | { readonly name: 'settings'; readonly section?: string }
  | { readonly name: 'transcripts' }
  | { readonly name: 'screenshots' }
  | { readonly name: 'sops' }
  /** The library on its Media tab. */
  | { readonly name: 'media' }
  | { readonly name: 'clients' }
  | { readonly name: 'clientWorkspace'; readonly id: string }
  | { readonly name: 'agencyVideo'; readonly id: string }
  | { readonly name: 'recordingLinks'; readonly query?: string }
  | { readonly name: 'bugReport'; readonly id: string; readonly query?: string }
  | { readonly name: 'analytics' }
  | { readonly name: 'reviews' }
  | { readonly name: 'docs'; readonly page?: 'site'; readonly category?: string }
  | { readonly name: 'admin' }
  /** A path of the web application, opened in the browser; never the current route. */
  | { readonly name: 'web'; readonly path: string };

export type RouteName = Route['name'];

export const LIBRARY_ROUTE: Route = { name: 'library' };

/** The routes that need no values, which a sidebar or menu item can name alone. */
export type PlainRouteName = 'library' | 'transcripts' | 'screenshots' | 'sops' | 'clients' | 'recordingLinks' | 'analytics' | 'reviews' | 'docs' | 'admin' | 'settings';

export function plain_route(name: PlainRouteName): Route {
  return { name };
}
