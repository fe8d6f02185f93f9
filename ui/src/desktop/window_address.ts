/** Where this window's page lives and the secrets the core gave the window when it created it. */
export interface WindowAddress {
  /** The page's origin, "http://127.0.0.1:<port>". */
  readonly origin: string;
  /** The window's command token, from the query parameter `token`; empty when the address has none. */
  readonly token: string;
  /**
   * The window's file-read token, from the query parameter `fileToken`: it grants only reads of
   * local files, so the address of a file never carries the right to call commands.
   */
  readonly fileToken: string;
}

const TOKEN_PARAMETER = 'token';
const FILE_TOKEN_PARAMETER = 'fileToken';

export function readWindowAddress(href: string): WindowAddress {
  const url = new URL(href);
  return {
    origin: url.origin,
    token: url.searchParams.get(TOKEN_PARAMETER) ?? '',
    fileToken: url.searchParams.get(FILE_TOKEN_PARAMETER) ?? '',
  };
}

/** An address on the window's own origin that carries the window's command token in its query. */
export function tokenAddress(address: WindowAddress, path: string, scheme: 'http' | 'ws' = 'http'): string {
  const url = new URL(path, address.origin);
  if (scheme === 'ws') url.protocol = url.protocol === 'https:' ? 'wss:' : 'ws:';
  url.searchParams.set(TOKEN_PARAMETER, address.token);
  return url.href;
}

/** An address of a local file on the window's own origin, carrying only the file-read token. */
export function fileReadAddress(address: WindowAddress, path: string): string {
  const url = new URL(path, address.origin);
  url.searchParams.set(FILE_TOKEN_PARAMETER, address.fileToken);
  return url.href;
}
