import { is_cloud_route } from '../../cloud/sidebar_items';
import { useCloud } from '../../common/cloud/cloud_context';
import { useWebSwitches } from '../../common/cloud/use_web_switches';
import type { WebSwitches } from '../../common/cloud/web_switches';
import type { RouteName } from '../../desktop/router/route';

/**
 * The web application's switches as the frame draws them. The web application hears nothing from
 * this computer until the user signs in or opens a screen that lives there (`routeName`): until
 * then the switches are null and the frame shows its defaults.
 */
export function useFrameWebSwitches(routeName: RouteName): WebSwitches | null {
  const { settings, status } = useCloud();
  const wanted = status === 'signedIn' || is_cloud_route(routeName);
  return useWebSwitches(wanted ? settings?.webUrl : null);
}
