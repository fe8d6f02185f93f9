import type { ReactNode } from 'react';

/**
 * The column of every main-window screen under the update banner. The banner itself, which
 * announces a downloaded update, comes with the update status in the interface.
 */
export function UpdateBannerFrame({ children }: { readonly children: ReactNode }) {
  return <div className="flex h-full min-h-0 flex-col">{children}</div>;
}
