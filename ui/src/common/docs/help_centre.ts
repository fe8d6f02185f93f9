// The help centre, the knowledge base's public site: its brand colour, addresses, the view of its
// settings, and what a save sends.
import { is_record } from '../record_values';

export const help_centre_limits = { name: 80, tagline: 200, slug: 48 } as const;
export const DEFAULT_BRAND_COLOR = '#2563eb';
const BRAND_COLOR = /^#[0-9a-f]{6}$/i;

/** A brand colour as stored: "#" and six lower-case hexadecimal digits; the default for anything else. */
export function brand_color(value: unknown): string {
  const text = typeof value === 'string' ? value.trim() : '';
  return BRAND_COLOR.test(text) ? text.toLowerCase() : DEFAULT_BRAND_COLOR;
}

export function is_brand_color(value: unknown): boolean {
  return typeof value === 'string' && BRAND_COLOR.test(value.trim());
}

const linear = (channel: number) => {
  const c = channel / 255;
  return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
};

/** The colour of text drawn on the brand colour: dark on light colours, white on dark ones. */
export function text_on_brand(color: string): '#0f172a' | '#ffffff' {
  const hex = brand_color(color);
  const [r, g, b] = [1, 3, 5].map((at) => linear(parseInt(hex.slice(at, at + 2), 16))) as [number, number, number];
  return 0.2126 * r + 0.7152 * g + 0.0722 * b > 0.45 ? '#0f172a' : '#ffffff';
}

export type HelpCentrePage =
  | { readonly kind: 'home' }
  | { readonly kind: 'category'; readonly categoryId: string }
  | { readonly kind: 'article'; readonly articleId: string }
  | { readonly kind: 'search'; readonly query?: string }
  | { readonly kind: 'release-notes' };

/** The path of a help-centre page, in a language when one is chosen. */
export function help_centre_path(siteSlug: string, page: HelpCentrePage, language: string | null = null): string {
  const base = `/kb/${siteSlug}${language === null ? '' : `/${language}`}`;
  switch (page.kind) {
    case 'home':
      return base;
    case 'category':
      return `${base}/c/${page.categoryId}`;
    case 'article':
      return `${base}/a/${page.articleId}`;
    case 'search':
      return page.query ? `${base}/search?q=${encodeURIComponent(page.query)}` : `${base}/search`;
    case 'release-notes':
      return `${base}/release-notes`;
  }
}

export const feed_path = (siteSlug: string): string => `/kb/${siteSlug}/release-notes.xml`;
export const sitemap_path = (siteSlug: string): string => `/kb/${siteSlug}/sitemap.xml`;

export interface HeaderLink {
  readonly label: string;
  readonly url: string;
}

export interface Languages {
  readonly enabled: boolean;
  readonly defaultLang: string;
  readonly others: readonly string[];
}

export const DEFAULT_LANGUAGES: Languages = { enabled: false, defaultLang: 'en', others: [] };

export type SiteVisibility = 'public' | 'internal';

export interface HelpCentreView {
  readonly configured: boolean;
  readonly name: string;
  readonly slug: string;
  readonly sitePath: string;
  readonly tagline: string;
  readonly brandColor: string;
  readonly visibility: SiteVisibility;
  readonly live: boolean;
  readonly headerLinks: readonly HeaderLink[];
  readonly logoUrl: string | null;
  readonly languages: Languages;
  readonly canManage: boolean;
  readonly note: string;
}

export const CONFIGURED_NOTE = "The logo is uploaded in Vantorix (Docs → Site settings); agents can't change it.";
export const NOT_SET_UP_NOTE =
  'The help centre is not set up yet: name and slug are suggestions. doc_update_help_centre saves the settings (team only and not live unless you say otherwise).';

const text_or = (value: unknown, fallback: string) => (typeof value === 'string' ? value : fallback);

function read_header_links(value: unknown): HeaderLink[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((link) => (is_record(link) && typeof link.label === 'string' && typeof link.url === 'string' ? [{ label: link.label, url: link.url }] : []));
}

export function read_languages(value: unknown): Languages | null {
  if (!is_record(value)) return null;
  return {
    enabled: value.enabled === true,
    defaultLang: text_or(value.defaultLang, DEFAULT_LANGUAGES.defaultLang),
    others: Array.isArray(value.others) ? value.others.filter((code): code is string => typeof code === 'string') : [],
  };
}

/** The help centre's settings from the `siteSettings` and `languages` replies, defaults filled in. */
export function help_centre_view(siteSettings: unknown, languages: unknown): HelpCentreView {
  const reply = is_record(siteSettings) ? siteSettings : {};
  const site = is_record(reply.site) ? reply.site : null;
  const suggested = is_record(reply.suggested) ? reply.suggested : {};
  const slug = text_or(site?.slug, text_or(suggested.slug, ''));
  return {
    configured: site !== null,
    name: text_or(site?.name, text_or(suggested.name, '')),
    slug,
    sitePath: `/kb/${slug}`,
    tagline: text_or(site?.tagline, ''),
    brandColor: brand_color(site?.brandColor),
    visibility: site?.visibility === 'public' ? 'public' : 'internal',
    live: site?.live === true,
    headerLinks: read_header_links(site?.headerLinks),
    logoUrl: typeof site?.logoUrl === 'string' ? site.logoUrl : null,
    languages: read_languages(languages) ?? DEFAULT_LANGUAGES,
    canManage: reply.canManage === true,
    note: site === null ? NOT_SET_UP_NOTE : CONFIGURED_NOTE,
  };
}

export interface SiteFields {
  readonly name: string;
  readonly slug: string;
  readonly tagline: string;
  readonly brandColor: string;
  readonly visibility: SiteVisibility;
  readonly live: boolean;
}

/** What `saveSite` receives: each given field, the current view's value for the rest. */
export function site_save_args(view: HelpCentreView, given: Partial<SiteFields>): SiteFields {
  return {
    name: given.name ?? view.name,
    slug: given.slug ?? view.slug,
    tagline: given.tagline ?? view.tagline,
    brandColor: given.brandColor ?? view.brandColor,
    visibility: given.visibility ?? view.visibility,
    live: given.live ?? view.live,
  };
}

/** What `saveLanguages` receives: each given field, the current settings' value (or the default) for the rest. */
export function merge_languages(current: Languages | null, given: Partial<Languages>): Languages {
  const base = current ?? DEFAULT_LANGUAGES;
  return { enabled: given.enabled ?? base.enabled, defaultLang: given.defaultLang ?? base.defaultLang, others: given.others ?? base.others };
}
