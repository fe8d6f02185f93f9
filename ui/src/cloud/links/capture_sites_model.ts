// Capture sites as the settings drawer lists and edits them, and the link dialog's payload.
import { count, fields, non_empty_text, read_records, text, type Fields } from '../../common/record_values';
import { seen_ago } from './links_model';

export const CAPTURE_KINDS = [
  { key: 'console', label: 'Console', on: true, help: 'Console messages, errors and unhandled rejections.' },
  { key: 'network', label: 'Network', on: true, help: 'fetch and XHR requests: method, URL, status, timing, sizes. Secret headers and query values are redacted.' },
  { key: 'actions', label: 'Actions', on: true, help: 'Clicks, navigation and key shortcuts. Typed text is never recorded.' },
  { key: 'bodies', label: 'Request and response bodies', on: false, help: 'Off by default. Bodies can contain personal data; password, token and card-like fields are redacted by key.' },
] as const;

export type CaptureKind = (typeof CAPTURE_KINDS)[number]['key'];
export type CaptureSwitches = Readonly<Record<CaptureKind, boolean>>;
export const DEFAULT_CAPTURE: CaptureSwitches = { console: true, network: true, actions: true, bodies: false };

export interface CaptureSite {
  readonly id: string;
  readonly name: string;
  readonly allowedOrigins: readonly string[];
  readonly linkId: string | null;
  readonly linkName: string | null;
  readonly capture: CaptureSwitches;
  readonly enabled: boolean;
  readonly canManage: boolean;
  readonly publicKey: string;
  readonly helloAt: number | null;
  readonly lastSeenAt: number | null;
  readonly lastSeenOrigin: string | null;
  readonly mismatchAt: number | null;
  readonly mismatchOrigin: string | null;
}

export interface SitesReply {
  readonly sites: readonly CaptureSite[];
  readonly links: readonly { readonly id: string; readonly name: string }[];
  readonly inSiteName: string;
  readonly appName: string;
  readonly emailAvailable: boolean;
}

function read_site(entry: Fields): CaptureSite | null {
  const id = non_empty_text(entry._id);
  if (id === null) return null;
  const capture = fields(entry.capture) ?? {};
  return {
    id,
    name: text(entry.name) ?? '',
    allowedOrigins: Array.isArray(entry.allowedOrigins) ? entry.allowedOrigins.filter((o): o is string => typeof o === 'string') : [],
    linkId: non_empty_text(entry.linkId),
    linkName: non_empty_text(entry.linkName),
    capture: Object.fromEntries(CAPTURE_KINDS.map((kind) => [kind.key, typeof capture[kind.key] === 'boolean' ? capture[kind.key] : kind.on])) as Record<CaptureKind, boolean>,
    enabled: entry.enabled !== false,
    canManage: entry.canManage === true,
    publicKey: text(entry.publicKey) ?? '',
    helloAt: count(entry.helloAt),
    lastSeenAt: count(entry.lastSeenAt),
    lastSeenOrigin: non_empty_text(entry.lastSeenOrigin),
    mismatchAt: count(entry.mismatchAt),
    mismatchOrigin: non_empty_text(entry.mismatchOrigin),
  };
}

export const DEFAULT_IN_SITE_NAME = 'In-site bug reports';

/** The `captureSites:list` reply; null while it is not one. */
export function read_sites_reply(value: unknown): SitesReply | null {
  const reply = fields(value);
  if (reply === null) return null;
  return {
    sites: read_records(reply.sites, read_site),
    links: read_records(reply.links, (entry) => {
      const id = non_empty_text(entry.id);
      return id === null ? null : { id, name: text(entry.name) ?? '' };
    }),
    inSiteName: non_empty_text(fields(reply.inSite)?.name) ?? DEFAULT_IN_SITE_NAME,
    appName: non_empty_text(reply.appName) ?? 'Vantorix',
    emailAvailable: reply.emailAvailable === true,
  };
}

/** The origins typed in the editor: split at line breaks and commas, trimmed, empty parts dropped. */
export function split_origins(typed: string): string[] {
  return typed
    .split(/[\n,]/)
    .map((part) => part.trim())
    .filter((part) => part !== '');
}

/** "{first origin without its scheme}[ +{n}]". */
export function origins_summary(origins: readonly string[]): string {
  const [first, ...rest] = origins;
  if (first === undefined) return '';
  const bare = first.replace(/^[a-z][a-z0-9+.-]*:\/\//i, '');
  return rest.length === 0 ? bare : `${bare} +${rest.length}`;
}

/** "Connected · last seen {ago}[ on {origin}]", or "Not seen yet". */
export function site_status_line(site: CaptureSite, now: number): string {
  const seen = Math.max(site.helloAt ?? 0, site.lastSeenAt ?? 0);
  if (site.helloAt === null && site.lastSeenAt === null) return 'Not seen yet';
  const where = site.lastSeenOrigin === null ? '' : ` on ${site.lastSeenOrigin}`;
  return `Connected · last seen ${seen_ago(seen, now)}${where}`;
}

/** The attention line of the Settings button: enabled sites never seen. */
export function unseen_sites_notice(sites: readonly CaptureSite[]): string | null {
  const unseen = sites.filter((s) => s.enabled && s.helloAt === null && s.lastSeenAt === null).length;
  if (unseen === 0) return null;
  return unseen === 1 ? "A capture site hasn't been used yet." : `${unseen} capture sites haven't been used yet.`;
}

export const EXPIRY_CHOICES = [
  { value: 'keep', label: 'Keep current expiry' },
  { value: 'none', label: 'No expiry' },
  { value: '1', label: '24 hours' },
  { value: '7', label: '7 days' },
  { value: '30', label: '30 days' },
  { value: '90', label: '90 days' },
] as const;
export type ExpiryChoice = (typeof EXPIRY_CHOICES)[number]['value'];

export interface LinkForm {
  readonly name: string;
  readonly instructions: string;
  readonly expiry: ExpiryChoice;
  readonly maxUses: string;
  readonly allowCamera: boolean;
  readonly bugReport: boolean;
  readonly formatId: string;
  readonly startUrl: string;
}

export interface LinkPayload {
  readonly name: string;
  readonly instructions: string;
  readonly expiresAt: number | null;
  readonly maxUses: number | null;
  readonly allowCamera: boolean;
  readonly bugReport: { readonly formatId: string } | null;
  readonly startUrl: string | null;
}

const DAY_MS = 86_400_000;
export const LINK_NAME_LIMIT = 120;
export const INSTRUCTIONS_LIMIT = 2000;
export const START_URL_LIMIT = 2048;

/** What the dialog sends; a refusal sentence when the form is not complete. */
export function link_payload(form: LinkForm, current: { readonly expiresAt: number | null; readonly startUrl: string | null } | null, now: number): LinkPayload | string {
  const name = form.name.trim();
  if (name === '') return 'Give the link a name.';
  const maxText = form.maxUses.trim();
  const maxUses = maxText === '' ? null : Number(maxText);
  if (maxUses !== null && (!Number.isInteger(maxUses) || maxUses < 1 || maxUses > 1000)) return 'Max recordings is a whole number from 1 to 1,000.';
  const expiresAt = form.expiry === 'keep' ? (current?.expiresAt ?? null) : form.expiry === 'none' ? null : now + Number(form.expiry) * DAY_MS;
  const keepsStart = form.bugReport || current?.startUrl != null;
  const start = form.startUrl.trim();
  return {
    name: name.slice(0, LINK_NAME_LIMIT),
    instructions: form.instructions.trim().slice(0, INSTRUCTIONS_LIMIT),
    expiresAt,
    maxUses,
    allowCamera: form.allowCamera,
    bugReport: form.bugReport ? { formatId: form.formatId || 'default' } : null,
    startUrl: keepsStart && start !== '' ? start.slice(0, START_URL_LIMIT) : null,
  };
}

/** A link's public address: "{origin}/r/{token}". */
export const link_address = (origin: string, token: string): string => `${origin.replace(/\/+$/, '')}/r/${encodeURIComponent(token)}`;
