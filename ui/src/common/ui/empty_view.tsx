import type { ComponentType } from 'react';

/**
 * The view of a window whose interface is not built yet: an empty element named after the view, so
 * the window still has a root that the core's tests and the developer tools can find.
 */
export function emptyView(name: string): ComponentType {
  const View = () => <div data-view={name} />;
  View.displayName = name;
  return View;
}
