import { type ReactNode, useCallback, useState } from 'react';
import { MovePersonalBanner } from '../../cloud/move_personal/move_personal_banner';
import { BackendScope } from '../../common/cloud/backend_scope';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { app_config } from '../../desktop/app_config';
import type { RouteName } from '../../desktop/router/route';
import { FoldersBoundary } from '../../common/cloud/folders_boundary';
import { AdminWatcher } from './watchers';
import { WorkspaceSidebar } from './workspace_sidebar';
import { WorkspaceTopBar } from './workspace_top_bar';

/** The frame of the list screens: the sidebar, and beside it the top bar and the move banner over the screen's content. */
export function WorkspaceFrame({ routeName, children }: { readonly routeName: RouteName; readonly children: ReactNode }) {
  const cloud = useCloud();
  const signedIn = backend_ready(cloud);
  const [isAdmin, setIsAdmin] = useState(false);
  const reportAdmin = useCallback((admin: boolean) => setIsAdmin(admin), []);

  return (
    <div className="flex h-full min-h-0 w-full bg-canvas">
      {signedIn && app_config.features.adminSettings && (
        <FoldersBoundary>
          <BackendScope>
            <AdminWatcher onChange={reportAdmin} />
          </BackendScope>
        </FoldersBoundary>
      )}
      <WorkspaceSidebar routeName={routeName} />
      <div className="flex min-w-0 flex-1 flex-col">
        <WorkspaceTopBar routeName={routeName} isAdmin={signedIn && isAdmin} />
        {signedIn && (
          <FoldersBoundary>
            <BackendScope>
              <MovePersonalBanner />
            </BackendScope>
          </FoldersBoundary>
        )}
        <main className="flex min-h-0 flex-1 flex-col">{children}</main>
      </div>
    </div>
  );
}
