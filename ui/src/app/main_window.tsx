import { Fragment, useCallback, useEffect, useState } from 'react';
import { create_thumbnail_drawer } from '../agents/hosts/thumbnail_drawer';
import { create_tool_hosts } from '../agents/hosts/tool_hosts';
import { create_local_mcp_services, run_local_mcp_host } from '../agents/local_mcp_host';
import { CloudProvider } from '../cloud/cloud_provider';
import { ReviewRequestDialog } from '../cloud/reviews/review_request_dialog';
import { ClientWorkspaceSubmenu } from '../cloud/sharing/client_workspace_submenu';
import { SharingDialog } from '../cloud/sharing/sharing_dialog';
import { useDesktopLinks } from '../cloud/use_desktop_links';
import { core_encoding } from '../editor/export/core_encoding';
import { open_job_frame_grabber } from '../editor/export/publish/job_frame_grabber';
import { render_job_for_publish } from '../editor/export/publish/render_for_publish';
import { probe_media_duration } from '../editor/preview/media_duration';
import { ItemSharingProvider, type ItemSharingViews } from '../common/cloud/item_sharing';
import { WebSwitchSource } from '../common/cloud/web_switches';
import { toast } from '../common/ui/toast';
import { Toaster } from '../common/ui/toaster';
import { app_config } from '../desktop/app_config';
import { TooltipProvider } from '../common/ui/tooltip';
import { useListen } from '../common/use_listen';
import { LibraryViewStore } from '../common/library_view/library_view_store';
import { LibraryViewProvider } from '../common/library_view/use_library_view';
import { WorkspaceFrame } from './frame/workspace_frame';
import { open_in_browser } from '../desktop/open_in_browser';
import { route_screen } from './route_screens';
import { render_guide_picture } from './screens/guide_picture_tools';
import { Router } from '../desktop/router/router';
import { RouterProvider, useRoute } from '../desktop/router/router_context';
import { UpdateBanner } from './settings/update_banner';
import { useWindowServices } from '../desktop/window_context';
import { open_recording_stills } from './recording_stills';

// The cloud's views of one item, which the library and the editor draw in their menus and dialogs.
const ITEM_SHARING: ItemSharingViews = { SharingDialog, ClientWorkspaceSubmenu, ReviewDialog: ReviewRequestDialog };

/** The route's screen, inside the workspace frame when it is a list screen. */
function CurrentScreen() {
  const route = useRoute();
  const screen = route_screen(route);
  const element = <Fragment key={screen.key}>{screen.element}</Fragment>;
  return screen.inFrame ? <WorkspaceFrame routeName={route.name}>{element}</WorkspaceFrame> : element;
}

/** Opens desktop links; drawn inside the cloud context, whose web address the links are checked against. */
function DesktopLinks() {
  useDesktopLinks();
  return null;
}

/** What the main window draws for the current route, inside the cloud context. */
function MainWindowContent({ router, switches }: { readonly router: Router; readonly switches: WebSwitchSource }) {
  const route = useRoute();
  const setWebRouteHandler = useCallback((handler: ((path: string) => void) | null) => router.set_web_route_handler(handler), [router]);
  return (
    <CloudProvider screen={route.name} setWebRouteHandler={setWebRouteHandler} openAddress={open_in_browser} switches={switches} openStillGrabber={open_recording_stills}>
      <DesktopLinks />
      <ItemSharingProvider views={ITEM_SHARING}>
        <UpdateBanner>
          <CurrentScreen />
        </UpdateBanner>
      </ItemSharingProvider>
      <Toaster />
    </CloudProvider>
  );
}

/**
 * The library window: one screen at a time by the current route, which the core's requests to
 * open a project, a guide draft or a settings section change.
 */
export function MainWindow() {
  const { bridge, listeners, desktop_api } = useWindowServices();
  const [router] = useState(() => new Router());
  const [libraryView] = useState(() => new LibraryViewStore());
  const [switches] = useState(() => new WebSwitchSource((url, init) => fetch(url, init)));

  useListen(listeners.on_open_project, (projectId: string) => router.navigate({ name: 'editor', id: projectId }));
  useListen(listeners.on_open_sop, (id: string) => router.navigate({ name: 'sop', id }));
  useListen(listeners.on_open_settings, (section: string | null) =>
    router.navigate(section === null ? { name: 'settings' } : { name: 'settings', section }),
  );
  const [mcpServices] = useState(() =>
    create_local_mcp_services(
      create_tool_hosts({
        commands: desktop_api,
        switches,
        readProjectJson: async (path) => {
          const reply = await fetch(bridge.convertFileSrc(path, 'asset'));
          return reply.ok ? ((await reply.json()) as unknown) : null;
        },
        probeVideoDuration: (path) => probe_media_duration(bridge.convertFileSrc(path, 'asset')),
        randomUUID: () => crypto.randomUUID(),
        drawThumbnail: create_thumbnail_drawer((path) => bridge.convertFileSrc(path, 'asset'), app_config.brandColor),
        renderForAgent: (job, signal, onProgress) =>
          render_job_for_publish(job, { fileAddress: (path) => bridge.convertFileSrc(path, 'asset'), coreEncoding: core_encoding(desktop_api) }, signal, onProgress),
        notify: { info: (text, description) => toast(text, { description }), success: (text, description) => toast.success(text, { description }) },
        openStillGrabber: (job) => open_job_frame_grabber(job, (path) => bridge.convertFileSrc(path, 'asset')),
        renderPicture: render_guide_picture,
      }),
    ),
  );
  useEffect(() => run_local_mcp_host(bridge, mcpServices), [bridge, mcpServices]);

  return (
    <RouterProvider router={router}>
      <LibraryViewProvider store={libraryView}>
        <TooltipProvider>
          <div data-view="MainWindow" className="h-full">
            <MainWindowContent router={router} switches={switches} />
          </div>
        </TooltipProvider>
      </LibraryViewProvider>
    </RouterProvider>
  );
}
