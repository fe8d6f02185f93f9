import { guide_limits } from './guide_limits';

function parsed_web_address(text: string): URL | null {
  if (text === '' || text.length > guide_limits.url || /\s/.test(text)) return null;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return null;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
  // An address that names a user or password can pass for another site's ("https://bank@evil").
  if (url.username !== '' || url.password !== '') return null;
  return url;
}

/** An http(s) address in its normalised form, or null: the only kind a web-address field keeps. */
export function safe_web_url(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const url = parsed_web_address(value.trim());
  return url === null ? null : url.href;
}

/** A link address: an http(s) address (normalised) or a "mailto:" address as written; else null. */
export function safe_link_url(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const text = value.trim();
  if (/^mailto:/i.test(text)) {
    return text.length > 'mailto:'.length && text.length <= guide_limits.url && !/\s/.test(text) ? text : null;
  }
  return safe_web_url(text);
}
