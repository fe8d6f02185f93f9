import type { Bridge } from './bridge';

/** The address through which the web view loads a local file, or null for an empty path. */
export function file_url(bridge: Pick<Bridge, 'convertFileSrc'>, path: string | null | undefined): string | null {
  if (path === null || path === undefined || path === '') return null;
  return bridge.convertFileSrc(path, 'asset');
}

const ASSET_PREFIX = '/asset/';

/** The local file an address from `file_url` of the page at `origin` loads, or null for any other address. */
export function file_path_of(address: string, origin: string): string | null {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return null;
  }
  if (url.origin !== origin || !url.pathname.startsWith(ASSET_PREFIX)) return null;
  try {
    return '/' + url.pathname.slice(ASSET_PREFIX.length).split('/').map(decodeURIComponent).join('/');
  } catch {
    return null;
  }
}
