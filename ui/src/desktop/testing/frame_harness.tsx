import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { CloudContext, type CloudContextValue } from '../../common/cloud/cloud_context';
import { OrgOnlyLatch } from '../../common/cloud/org_only_latch';
import { WebSwitchSource } from '../../common/cloud/web_switches';
import { Toaster } from '../../common/ui/toaster';
import { TooltipProvider } from '../../common/ui/tooltip';
import { LibraryViewStore } from '../../common/library_view/library_view_store';
import { LibraryViewProvider } from '../../common/library_view/use_library_view';
import type { PlatformInfo } from '../platform_info';
import type { Route } from '../router/route';
import { Router } from '../router/router';
import { RouterProvider } from '../router/router_context';
import { WindowProvider } from '../window_context';
import { FakeCore } from './fake_core';

export interface FrameHarnessOptions {
  readonly core?: FakeCore;
  readonly cloud?: Partial<CloudContextValue>;
  readonly route?: Route;
  readonly platform?: PlatformInfo;
}

const NO_SWITCHES = new WebSwitchSource(async () => ({ ok: false, json: async () => null }));

/** A cloud context with nothing known: signed out, no settings, no client. */
export function cloud_value(patch: Partial<CloudContextValue> = {}): CloudContextValue {
  return {
    status: 'signedOut',
    account: null,
    settings: null,
    client: null,
    convexAuth: 'pending',
    signIn: () => undefined,
    signOut: async () => undefined,
    openWeb: () => undefined,
    switches: NO_SWITCHES,
    orgOnlyLatch: new OrgOnlyLatch(),
    ...patch,
  };
}

/** Draws a part of the main window with the providers the window gives it, and a toaster. */
export function render_in_main_window(ui: ReactNode, options: FrameHarnessOptions = {}) {
  const core = options.core ?? new FakeCore();
  const router = new Router();
  if (options.route !== undefined) router.navigate(options.route);
  const libraryView = new LibraryViewStore();
  const services = core.services(options.platform);
  const tree = (cloud: CloudContextValue) => (
    <WindowProvider services={services}>
      <RouterProvider router={router}>
        <LibraryViewProvider store={libraryView}>
          <TooltipProvider>
            <CloudContext.Provider value={cloud}>
              {ui}
              <Toaster />
            </CloudContext.Provider>
          </TooltipProvider>
        </LibraryViewProvider>
      </RouterProvider>
    </WindowProvider>
  );
  const rendered = render(tree(cloud_value(options.cloud)));
  return {
    ...rendered,
    core,
    router,
    libraryView,
    /** Draws the same tree with another cloud context. */
    setCloud: (patch: Partial<CloudContextValue>) => rendered.rerender(tree(cloud_value(patch))),
  };
}
