/**
 * Opens an address of the web application in a new browser view, apart from this window (no
 * opener, no referrer).
 */
export function open_in_browser(address: string): Promise<void> {
  window.open(address, '_blank', 'noopener,noreferrer');
  return Promise.resolve();
}
