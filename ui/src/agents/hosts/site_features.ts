import { read_cloud_settings } from '../../common/cloud/cloud_settings';
import { type WebSwitches, type WebSwitchSource, web_switch_on } from '../../common/cloud/web_switches';
import { call_host_command } from './call_host_command';

/** Where the hosts learn the connected site: its web address from the settings, its switches from the window's source. */
export interface SiteServices {
  readonly getSettings: () => Promise<unknown>;
  readonly switches: WebSwitchSource;
}

/** The configured web address, or null without one. */
export async function configured_web_url(services: Pick<SiteServices, 'getSettings'>): Promise<string | null> {
  const settings = read_cloud_settings(await call_host_command(services.getSettings));
  const url = settings?.webUrl ?? '';
  return url === '' ? null : url;
}

/**
 * Whether the site offers `key`. Without a web address there is nothing to ask and the answer is
 * `without_site`; a failed probe counts as no information, which leniently is on and strictly off.
 */
async function site_offers(services: SiteServices, key: string, strictness: 'strict' | 'lenient', without_site: boolean): Promise<boolean> {
  const url = await configured_web_url(services);
  if (url === null) return without_site;
  const switches: WebSwitches | null = await services.switches.fetch_web_switches(url);
  return web_switch_on(switches, key, strictness);
}

/** On unless the site's switch is false; on without a site. */
export function site_has(services: SiteServices, key: string): Promise<boolean> {
  return site_offers(services, key, 'lenient', true);
}

/** On only when a site is set and its switch is exactly true. */
export function site_has_strictly(services: SiteServices, key: string): Promise<boolean> {
  return site_offers(services, key, 'strict', false);
}
