import { type Bridge, createBridge, type Network } from './bridge';
import { create_desktop_api, type DesktopApi } from './desktop_api';
import { openBrowserSocket } from './event_channel';
import { create_event_listeners, type EventListeners } from './event_listeners';
import { readWindowAddress } from './window_address';

/** Everything a window uses to reach the core, made once from its page's address. */
export interface WindowClient {
  readonly bridge: Bridge;
  readonly desktop_api: DesktopApi;
  readonly listeners: EventListeners;
}

export function browserNetwork(): Network {
  return { fetch: (url, init) => fetch(url, init), openSocket: openBrowserSocket };
}

export function create_window_client(href: string, network: Network): WindowClient {
  const bridge = createBridge(readWindowAddress(href), network);
  return { bridge, desktop_api: create_desktop_api(bridge), listeners: create_event_listeners(bridge) };
}
