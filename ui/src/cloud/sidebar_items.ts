import type { FeatureFlags } from '../desktop/app_config';
import type { PlainRouteName, RouteName } from '../desktop/router/route';
import type { WebSwitches } from '../common/cloud/web_switches';
import type { NavTarget } from './nav_target';

/** Which of the sidebar's optional items show, from the build's flags and the web application's switches. */
export interface SidebarSwitches {
  readonly agencyWorkflows: boolean;
  readonly screenshots: boolean;
  readonly sop: boolean;
  readonly reviews: boolean;
  readonly recordingLinks: boolean;
  readonly docs: boolean;
}

export type SidebarItemId = 'clients' | 'record' | 'library' | 'reviews' | 'recordingLinks' | 'docs' | 'transcripts' | 'analytics';

export interface SidebarItem {
  readonly id: SidebarItemId;
  readonly label: string;
  readonly target: NavTarget;
  readonly group: 'main';
  /** Whether the item needs the cloud. */
  readonly cloud: boolean;
}

/** Without switches the client item follows the flag, reviews show, links and docs do not. */
export function merge_sidebar_switches(
  switches: WebSwitches | null,
  flags: Pick<FeatureFlags, 'agencyWorkflows' | 'screenshots' | 'sop'>,
): SidebarSwitches {
  return {
    agencyWorkflows: flags.agencyWorkflows && switches?.agencyWorkflows !== false,
    screenshots: flags.screenshots,
    sop: flags.sop,
    reviews: switches?.reviews !== false,
    recordingLinks: switches?.recordingLinks === true,
    docs: switches?.docs === true,
  };
}

function screen(id: SidebarItemId, label: string, route: PlainRouteName, cloud: boolean): SidebarItem {
  return { id, label, target: { kind: 'screen', route }, group: 'main', cloud };
}

export function sidebar_items(switches: SidebarSwitches): readonly SidebarItem[] {
  const items: (SidebarItem | false)[] = [
    switches.agencyWorkflows && screen('clients', 'Clients & reviews', 'clients', true),
    { id: 'record', label: 'Record', target: { kind: 'recorder' }, group: 'main', cloud: false },
    screen('library', 'Library', 'library', false),
    switches.reviews && screen('reviews', 'Reviews', 'reviews', true),
    switches.recordingLinks && screen('recordingLinks', 'Links', 'recordingLinks', true),
    switches.docs && screen('docs', 'Docs', 'docs', true),
    screen('transcripts', 'Transcripts', 'transcripts', false),
    screen('analytics', 'Analytics', 'analytics', true),
  ];
  return items.filter((item) => item !== false);
}

const ITEM_BY_ROUTE: Partial<Record<RouteName, SidebarItemId>> = {
  clientWorkspace: 'clients',
  clients: 'clients',
  bugReport: 'recordingLinks',
  recordingLinks: 'recordingLinks',
  screenshots: 'library',
  sops: 'library',
  library: 'library',
  transcripts: 'transcripts',
  analytics: 'analytics',
  reviews: 'reviews',
  docs: 'docs',
};

/** The sidebar item that a route highlights, if any. */
export function sidebar_item_for_route(route: RouteName): SidebarItemId | null {
  return ITEM_BY_ROUTE[route] ?? null;
}

const EVERY_ITEM = sidebar_items({ agencyWorkflows: true, screenshots: true, sop: true, reviews: true, recordingLinks: true, docs: true });

/** Whether the route's screen is one of the sidebar's items that need the cloud. */
export function is_cloud_route(route: RouteName): boolean {
  const id = sidebar_item_for_route(route);
  return EVERY_ITEM.some((item) => item.id === id && item.cloud);
}
