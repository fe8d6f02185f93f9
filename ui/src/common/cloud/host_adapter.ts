import { openable_link } from '../openable_link';
import { join_web_address } from './web_address';

/** How the shared cloud screens reach the desktop: the web application's address, the browser and the clipboard. */
export interface HostAdapter {
  /** The web application's address, or null when none is set. */
  readonly publicOrigin: string | null;
  /** Opens an address in the user's browser. */
  readonly openUrl: (url: string) => Promise<void>;
  /** Puts text on the clipboard. */
  readonly copyText: (text: string) => Promise<void>;
}

/** The full address of a private link's path: on the web application, else on this page's own origin. */
export function private_link_address(host: Pick<HostAdapter, 'publicOrigin'>, path: string, pageOrigin: string = window.location.origin): string {
  return join_web_address(host.publicOrigin ?? pageOrigin, path);
}

/**
 * Opens an address a backend reply handed over (a download, a submission, a GIPHY page) only
 * when it is an http or https address; gives false when it opened nothing.
 */
export function open_reply_address(host: Pick<HostAdapter, 'openUrl'>, address: unknown): boolean {
  const link = typeof address === 'string' ? openable_link(address) : null;
  if (link === null) return false;
  host.openUrl(link).catch(() => undefined);
  return true;
}
