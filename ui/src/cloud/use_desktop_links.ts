import { useEffect, useRef } from 'react';
import { useCloud } from '../common/cloud/cloud_context';
import { toast } from '../common/ui/toast';
import { useListen } from '../common/use_listen';
import { useNavigate } from '../shell/router/router_context';
import { useWindowServices } from '../shell/window_context';
import { type DesktopLink, type DesktopLinkServices, open_desktop_link, read_desktop_link } from './desktop_links';

/**
 * Opens desktop links in the main window: the one waiting in the core at start, then every one
 * the core announces. Inside the cloud context, whose web address a link's server is checked
 * against.
 */
export function useDesktopLinks(): void {
  const { desktop_api, listeners } = useWindowServices();
  const { settings } = useCloud();
  const navigate = useNavigate();
  const opening = useRef(new Set<string>());
  const services = useRef<DesktopLinkServices | null>(null);
  const current: DesktopLinkServices = {
    webUrl: settings?.webUrl ?? null,
    listProjects: () => desktop_api.listProjects(),
    importCloudVideo: (videoId) => desktop_api.importCloudVideo(videoId),
    openEditor: (id) => navigate({ name: 'editor', id }),
    notify: {
      info: (text) => toast(text),
      loading: (text) => toast.loading(text),
      success: (text, id) => toast.success(text, { id }),
      error: (text, id) => toast.error(text, id === undefined ? {} : { id }),
    },
    opening: opening.current,
  };
  useEffect(() => {
    services.current = current;
  });
  const open = (link: DesktopLink | null) => {
    if (link !== null && services.current !== null) void open_desktop_link(link, services.current);
  };

  useEffect(() => {
    // Taking the link removes it from the core, so its answer is opened even if this view went
    // away meanwhile: a link must not be lost to a redraw.
    desktop_api.takeDesktopLink().then(
      (reply) => open(read_desktop_link(reply)),
      // A failure counts as no link waiting.
      () => undefined,
    );
  }, [desktop_api]);

  useListen(listeners.on_desktop_link, (payload: unknown) => open(read_desktop_link(payload)));
}
