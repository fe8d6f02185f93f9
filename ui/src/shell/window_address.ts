/** Where this window's page lives and the secret the core gave the window when it created it. */
export interface WindowAddress {
  /** The page's origin, "http://127.0.0.1:<port>". */
  readonly origin: string;
  /** The window's token, from the query parameter `token`; empty when the address has none. */
  readonly token: string;
}

const TOKEN_PARAMETER = 'token';

export function readWindowAddress(href: string): WindowAddress {
  const url = new URL(href);
  return { origin: url.origin, token: url.searchParams.get(TOKEN_PARAMETER) ?? '' };
}

/** An address on the window's own origin that carries the window's token in its query. */
export function tokenAddress(address: WindowAddress, path: string, scheme: 'http' | 'ws' = 'http'): string {
  const url = new URL(path, address.origin);
  if (scheme === 'ws') url.protocol = url.protocol === 'https:' ? 'wss:' : 'ws:';
  url.searchParams.set(TOKEN_PARAMETER, address.token);
  return url.href;
}
