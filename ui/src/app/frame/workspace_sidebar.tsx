import { Settings2 } from 'lucide-react';
import { useMemo } from 'react';
import { DocsCategoryNav } from '../../cloud/docs_category_nav';
import { merge_sidebar_switches, sidebar_item_for_route, sidebar_items } from '../../cloud/sidebar_items';
import { BackendScope } from '../../common/cloud/backend_scope';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { dragRegion } from '../../common/ui/drag_region';
import { app_config } from '../../desktop/app_config';
import type { RouteName } from '../../desktop/router/route';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { Brand } from './brand';
import { FoldersBoundary } from '../../common/cloud/folders_boundary';
import { LibraryViewsNav } from './library_views_nav';
import { SidebarItem } from './sidebar_item';
import { useWebSwitches } from '../../common/cloud/use_web_switches';
import { WorkspaceWatcher } from './watchers';

/** The workspace's sections on the left of the frame, 248 px wide, with the settings at the bottom. */
export function WorkspaceSidebar({ routeName }: { readonly routeName: RouteName }) {
  const cloud = useCloud();
  const navigate = useNavigate();
  const switches = useWebSwitches(cloud.settings?.webUrl);
  const items = useMemo(() => sidebar_items(merge_sidebar_switches(switches, app_config.features)), [switches]);
  const highlighted = sidebar_item_for_route(routeName);
  const signedIn = backend_ready(cloud);
  const { platform } = useWindowServices();

  return (
    <aside className="flex h-full w-sidebar shrink-0 flex-col border-r border-line bg-surface">
      {signedIn && (
        <FoldersBoundary>
          <BackendScope>
            <WorkspaceWatcher />
          </BackendScope>
        </FoldersBoundary>
      )}
      {/* Room for the buttons macOS draws over the window's corner, and a place to drag the window
          by; elsewhere the window manager's title bar holds both. */}
      {platform.os === 'macos' && <div {...dragRegion()} className="h-13 shrink-0" />}
      <Brand />
      <nav aria-label="Workspace" className="flex min-h-0 flex-1 flex-col gap-0.5 overflow-y-auto px-3 pt-5 pb-3">
        {items.map((item) => (
          <div key={item.id}>
            <SidebarItem item={item} active={item.id === highlighted} />
            {item.id === 'library' && highlighted === 'library' && <LibraryViewsNav />}
            {item.id === 'docs' && highlighted === 'docs' && signedIn && switches?.knowledgeBase === true && (
              <FoldersBoundary>
                <BackendScope>
                  <DocsCategoryNav />
                </BackendScope>
              </FoldersBoundary>
            )}
          </div>
        ))}
      </nav>
      <div className="shrink-0 border-t border-line p-3">
        <button
          type="button"
          data-sidebar-settings
          onClick={() => navigate({ name: 'settings' })}
          className="flex h-10 w-full items-center gap-3 rounded-md px-3 text-sm font-medium text-fg-muted transition-colors hover:bg-surface-hover hover:text-fg"
        >
          <Settings2 className="size-4.5 text-fg-subtle" aria-hidden />
          Settings
        </button>
      </div>
    </aside>
  );
}
