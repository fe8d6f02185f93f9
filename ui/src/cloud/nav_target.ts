import type { PlainRouteName } from '../desktop/router/route';

/** Where a sidebar or account-menu item leads. */
export type NavTarget =
  | { readonly kind: 'screen'; readonly route: PlainRouteName }
  | { readonly kind: 'recorder' }
  | { readonly kind: 'settings'; readonly section: string }
  | { readonly kind: 'web'; readonly path: string };
