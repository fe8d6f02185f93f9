import { useEffect, useRef } from 'react';
import { read_cloud_settings } from '../common/cloud/cloud_settings';
import { toast } from '../common/ui/toast';
import { useListen } from '../common/use_listen';
import { useNavigate } from '../desktop/router/router_context';
import { useWindowServices } from '../desktop/window_context';
import { type DesktopLink, type DesktopLinkServices, open_desktop_link, read_desktop_link } from './desktop_links';

/**
 * Opens desktop links in the main window: the one waiting in the core at start, then the one
 * waiting each time the core announces a link. A link's server is checked against the web
 * address the core has then.
 */
export function useDesktopLinks(): void {
  const { desktop_api, listeners } = useWindowServices();
  const navigate = useNavigate();
  const opening = useRef(new Set<string>());
  const services = useRef<DesktopLinkServices | null>(null);
  const current: DesktopLinkServices = {
    webUrl: () =>
      desktop_api.getSettings().then(
        (reply) => read_cloud_settings(reply)?.webUrl ?? null,
        () => null,
      ),
    listProjects: () => desktop_api.listProjects(),
    importCloudVideo: (videoId) => desktop_api.importCloudVideo(videoId),
    openEditor: (id) => navigate({ name: 'editor', id }),
    notify: {
      info: (text) => toast(text),
      loading: (text, id) => toast.loading(text, { id }),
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

  // Each link is taken out of the core before it is opened, so it is opened once: a link that
  // stayed waiting would open again when this window starts next. Taking also means the link is
  // opened even if this view went away meanwhile: a link must not be lost to a redraw.
  // The event's own link stands in when the core has none waiting (another window took it, or
  // the core announced it without storing it), so an announced link is never dropped.
  const take = (announced: DesktopLink | null) => {
    desktop_api.takeDesktopLink().then(
      (reply) => open(read_desktop_link(reply) ?? announced),
      () => open(announced),
    );
  };

  useEffect(() => take(null), [desktop_api]);

  useListen(listeners.on_desktop_link, (payload: unknown) => take(read_desktop_link(payload)));
}
