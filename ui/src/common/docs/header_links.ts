// Checks of the help centre's header links: only https and mailto addresses, written out whole,
// so a link on the public site can never run script or point somewhere its text hides.
import type { HeaderLink } from './help_centre';

export const header_link_limits = { links: 5, label: 40, url: 2048 } as const;

export type HeaderLinkProblem = 'label-empty' | 'label-long' | 'url-empty' | 'url-long' | 'url-scheme' | 'url-invalid';

export const HEADER_LINK_MESSAGES: Readonly<Record<HeaderLinkProblem, string>> = {
  'label-empty': 'Give the link some text.',
  'label-long': `Link text can be up to ${header_link_limits.label} characters.`,
  'url-empty': "Add the link's address.",
  'url-long': `Link addresses can be up to ${header_link_limits.url} characters.`,
  'url-scheme': 'Use an https:// or mailto: link.',
  'url-invalid': "That doesn't look like a web or email address.",
};

export const TOO_MANY_LINKS = `A help centre can have up to ${header_link_limits.links} header links.`;

export type HeaderLinkCheck = { readonly ok: true; readonly link: HeaderLink } | { readonly ok: false; readonly problem: HeaderLinkProblem };

const CONTROL = /[\u0000-\u001f\u007f]/g;
const INVISIBLE_OR_SPACE = /[\u0000-\u0020\u007f-\u00a0\u200b-\u200f\u2028-\u202e\ufeff]/;
const SCHEME = /^([A-Za-z][A-Za-z0-9+.-]*):/;
const ADDRESS_PART = /^[^\s@<>()[\]\\,;:"/]+$/;

const problem = (p: HeaderLinkProblem): HeaderLinkCheck => ({ ok: false, problem: p });

function parse(text: string): URL | null {
  try {
    return new URL(text);
  } catch {
    return null;
  }
}

function is_email(text: string): boolean {
  const at = text.indexOf('@');
  if (at <= 0 || text.indexOf('@', at + 1) >= 0) return false;
  const local = text.slice(0, at);
  const domain = text.slice(at + 1);
  const labels = domain.split('.');
  return ADDRESS_PART.test(local) && ADDRESS_PART.test(domain) && labels.length >= 2 && labels.every((l) => l !== '');
}

function check_mailto(address: string, label: string): HeaderLinkCheck {
  const url = parse(address);
  if (url === null) return problem('url-invalid');
  let recipients: string[];
  try {
    recipients = decodeURIComponent(url.pathname).split(',');
  } catch {
    return problem('url-invalid');
  }
  if (!recipients.every(is_email)) return problem('url-invalid');
  const normalised = `mailto:${url.pathname}${url.search}`;
  return normalised.length > header_link_limits.url ? problem('url-long') : { ok: true, link: { label, url: normalised } };
}

/** One header link checked and written out in full; the first problem when it has one. */
export function check_header_link(link: HeaderLink): HeaderLinkCheck {
  const label = link.label.replace(CONTROL, ' ').replace(/\s+/g, ' ').trim();
  if (label === '') return problem('label-empty');
  if (label.length > header_link_limits.label) return problem('label-long');
  let address = link.url.trim();
  if (address === '') return problem('url-empty');
  if (address.length > header_link_limits.url) return problem('url-long');
  if (INVISIBLE_OR_SPACE.test(address)) return problem('url-invalid');
  // A "scheme" with a dot is a host and port written bare ("docs.example.com:8443/help").
  const scheme = SCHEME.exec(address)?.[1]?.toLowerCase();
  const hasScheme = scheme !== undefined && !scheme.includes('.');
  if (hasScheme && scheme !== 'https' && scheme !== 'mailto') return problem('url-scheme');
  if (hasScheme && scheme === 'mailto') return check_mailto(address, label);
  if (!hasScheme) {
    if (/^[/\\.]/.test(address)) return problem('url-invalid');
    address = `https://${address}`;
  }
  const url = parse(address);
  if (url === null) return problem('url-invalid');
  if (url.protocol !== 'https:') return problem('url-scheme');
  if (url.username !== '' || url.password !== '') return problem('url-invalid');
  const host = url.hostname;
  if (host === '' || !(host.includes('.') || host.startsWith('[')) || host.startsWith('.') || host.endsWith('.')) return problem('url-invalid');
  return url.href.length > header_link_limits.url ? problem('url-long') : { ok: true, link: { label, url: url.href } };
}

export type HeaderLinksCheck = { readonly ok: true; readonly links: readonly HeaderLink[] } | { readonly ok: false; readonly message: string };

/** The whole list checked: at most five links, and the first failing one named by its place. */
export function check_header_links(links: readonly HeaderLink[]): HeaderLinksCheck {
  if (links.length > header_link_limits.links) return { ok: false, message: TOO_MANY_LINKS };
  const checked: HeaderLink[] = [];
  for (const [index, link] of links.entries()) {
    const result = check_header_link(link);
    if (!result.ok) return { ok: false, message: `Link ${index + 1}: ${HEADER_LINK_MESSAGES[result.problem]}` };
    checked.push(result.link);
  }
  return { ok: true, links: checked };
}
