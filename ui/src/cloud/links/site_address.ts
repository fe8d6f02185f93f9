// The first step of adding a capture site: one address pasted from the site, read as the origin
// its snippet will report from, with the other origin that often serves the same site.

const EXAMPLE_ADDRESS = 'https://app.example.com/login';
const EXAMPLE_HOST = 'app.example.com';
const LOCAL_HOSTS = new Set(['localhost', '127.0.0.1', '[::1]']);
const NAME_LIMIT = 120;

export interface SiteAddress {
  readonly origin: string;
  readonly host: string;
  readonly name: string;
  readonly alternates: readonly string[];
}

export type SiteAddressCheck = { readonly ok: true; readonly site: SiteAddress } | { readonly ok: false; readonly message: string };

const refuse = (message: string): SiteAddressCheck => ({ ok: false, message });

function host_part(text: string): string {
  const host = text.split(/[/?#]/)[0]?.toLowerCase() ?? '';
  return host.startsWith('[') ? host.replace(/(\])(:\d+)?$/, '$1') : host.replace(/:\d*$/, '');
}

/** An address typed or pasted in the setup, checked and read as an origin; the sentence when it is not one. */
export function check_site_address(input: string): SiteAddressCheck {
  const typed = input.trim();
  if (typed === '') return refuse(`Paste an address from your site, such as ${EXAMPLE_ADDRESS}.`);
  if (/\s/.test(typed)) return refuse('An address has no spaces. Paste one address from your site.');
  const withScheme = /^[A-Za-z0-9+.-]+:\/\//.test(typed) ? typed : `${LOCAL_HOSTS.has(host_part(typed)) ? 'http' : 'https'}://${typed}`;
  let url: URL;
  try {
    url = new URL(withScheme);
  } catch {
    return refuse(`That isn't a web address. Paste one from your browser's address bar, such as ${EXAMPLE_ADDRESS}.`);
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return refuse('Use a web address that starts with https://.');
  const host = url.hostname.toLowerCase();
  const local = LOCAL_HOSTS.has(host);
  if (url.protocol === 'http:' && !local) return refuse(`Use https://${host}: plain http is allowed only for localhost.`);
  if (!host.includes('.') && !local) return refuse(`Use the site's full domain, such as ${EXAMPLE_HOST}.`);
  const port = url.port === '' ? '' : `:${url.port}`;
  const labels = host.split('.');
  const ipv4 = /^\d{1,3}(?:\.\d{1,3}){3}$/.test(host);
  const alternates =
    local || ipv4 || host.startsWith('[')
      ? []
      : host.startsWith('www.') && labels.length >= 3
        ? [`${url.protocol}//${host.slice(4)}${port}`]
        : labels.length === 2
          ? [`${url.protocol}//www.${host}${port}`]
          : [];
  return { ok: true, site: { origin: url.origin, host, name: host.replace(/^www\./, '').slice(0, NAME_LIMIT), alternates } };
}

/** The wildcard origin that covers every subdomain of the site's domain, and that domain's own origin. */
export function subdomain_hint(site: SiteAddress): { readonly wildcard: string; readonly domain: string } | null {
  const labels = site.host.replace(/^www\./, '').split('.');
  if (labels.length < 2 || /^\d+$/.test(labels.at(-1) ?? '') || site.host.startsWith('[')) return null;
  const domain = labels.slice(-2).join('.');
  const scheme = site.origin.split('//')[0];
  return { wildcard: `${scheme}//*.${domain}`, domain: `${scheme}//${domain}` };
}
