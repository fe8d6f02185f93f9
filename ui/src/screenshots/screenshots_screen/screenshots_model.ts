import { PLACES } from '../../common/platform_names';
/** The Screenshots screen's list: the folder's screenshots and the uploaded ones, merged, apart from React. */

export interface LocalScreenshot {
  readonly path: string;
  readonly fileName: string;
  readonly title: string;
  readonly width: number;
  readonly height: number;
  readonly sizeBytes: number;
  readonly createdAt: number;
  readonly edited: boolean;
  readonly shareUrl: string | null;
}

export interface CloudScreenshot {
  readonly _id: string;
  readonly title: string;
  readonly createdAt: number;
  readonly shareToken: string;
  readonly shared: boolean;
  readonly url: string;
  readonly width?: number;
  readonly height?: number;
  readonly sizeBytes?: number;
}

export interface ScreenshotItem {
  readonly key: string;
  readonly title: string;
  readonly createdAt: number;
  readonly width: number;
  readonly height: number;
  readonly local: LocalScreenshot | null;
  readonly cloud: CloudScreenshot | null;
  readonly linkGone: boolean;
}

export type Place = 'all' | 'local' | 'cloud';

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
const num = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/** The folder's listing; a reply that is no array is empty, entries without a path are left out. */
export function read_local_screenshots(reply: unknown): readonly LocalScreenshot[] {
  if (!Array.isArray(reply)) return [];
  return reply.flatMap((entry) => {
    if (!isRecord(entry) || typeof entry.path !== 'string' || entry.path === '') return [];
    return [
      {
        path: entry.path,
        fileName: typeof entry.fileName === 'string' ? entry.fileName : '',
        title: typeof entry.title === 'string' ? entry.title : '',
        width: num(entry.width),
        height: num(entry.height),
        sizeBytes: num(entry.sizeBytes),
        createdAt: num(entry.createdAt),
        edited: entry.edited === true,
        shareUrl: typeof entry.shareUrl === 'string' ? entry.shareUrl : null,
      },
    ];
  });
}

/** The backend's list; undefined while it loads, and entries without an id are left out. */
export function read_cloud_screenshots(answer: unknown): readonly CloudScreenshot[] | undefined {
  if (!Array.isArray(answer)) return undefined;
  return answer.flatMap((entry) => {
    if (!isRecord(entry) || typeof entry._id !== 'string') return [];
    return [
      {
        _id: entry._id,
        title: typeof entry.title === 'string' ? entry.title : '',
        createdAt: num(entry.createdAt),
        shareToken: typeof entry.shareToken === 'string' ? entry.shareToken : '',
        shared: entry.shared === true,
        url: typeof entry.url === 'string' ? entry.url : '',
        ...(typeof entry.width === 'number' ? { width: entry.width } : {}),
        ...(typeof entry.height === 'number' ? { height: entry.height } : {}),
        ...(typeof entry.sizeBytes === 'number' ? { sizeBytes: entry.sizeBytes } : {}),
      },
    ];
  });
}

const TOKEN = /\/s\/([0-9a-f]{24,64})\/?$/i;

/** The share token at the end of a share link ("…/s/<24–64 hex>", one "/" allowed), lower case. */
export function share_token(url: string | null): string | null {
  if (url === null) return null;
  const match = TOKEN.exec(url);
  return match === null ? null : match[1]!.toLowerCase();
}

/** The share page of a token: the web application's address without trailing slashes, "/s/", the token. */
export function share_page(webUrl: string | null, token: string): string | null {
  if (webUrl === null || webUrl === '') return null;
  return `${webUrl.replace(/\/+$/, '')}/s/${token}`;
}

/** Local and cloud screenshots as one list, newest first; a local one with a known token pairs with its upload. */
export function merge_screenshots(local: readonly LocalScreenshot[], cloud: readonly CloudScreenshot[] | undefined): readonly ScreenshotItem[] {
  const byToken = new Map<string, CloudScreenshot>();
  for (const shot of cloud ?? []) if (shot.shareToken !== '') byToken.set(shot.shareToken.toLowerCase(), shot);
  const unpaired = new Set(cloud ?? []);
  const items: ScreenshotItem[] = local.map((entry) => {
    const token = share_token(entry.shareUrl);
    const match = token === null ? undefined : byToken.get(token);
    if (match !== undefined) {
      byToken.delete(token!);
      unpaired.delete(match);
    }
    return {
      key: `local:${entry.path}`,
      title: entry.title,
      createdAt: entry.createdAt,
      width: entry.width,
      height: entry.height,
      local: entry,
      cloud: match ?? null,
      linkGone: cloud !== undefined && token !== null && match === undefined,
    };
  });
  for (const shot of unpaired) {
    items.push({
      key: `cloud:${shot._id}`,
      title: shot.title,
      createdAt: shot.createdAt,
      width: shot.width ?? 0,
      height: shot.height ?? 0,
      local: null,
      cloud: shot,
      linkGone: false,
    });
  }
  return items.sort((a, b) => b.createdAt - a.createdAt);
}

/** The items the place and the search let through, the search by the locale's lower case. */
export function filter_screenshots(items: readonly ScreenshotItem[], place: Place, search: string): readonly ScreenshotItem[] {
  const needle = search.trim().toLocaleLowerCase();
  return items.filter((item) => {
    if (place === 'local' && item.local === null) return false;
    if (place === 'cloud' && item.cloud === null) return false;
    return needle === '' || item.title.toLocaleLowerCase().includes(needle);
  });
}

/** The item's share link: its upload's page, none when the link is gone, else the local record's. */
export function item_share_link(item: ScreenshotItem, webUrl: string | null): string | null {
  if (item.cloud !== null && webUrl !== null && webUrl !== '') return share_page(webUrl, item.cloud.shareToken.toLowerCase());
  if (item.linkGone) return null;
  return item.local?.shareUrl ?? null;
}

export function link_usable(item: ScreenshotItem, webUrl: string | null): boolean {
  return item_share_link(item, webUrl) !== null && (item.cloud === null || item.cloud.shared);
}

export function uploaded_mark(item: ScreenshotItem): boolean {
  return item.cloud === null && item.local?.shareUrl != null && !item.linkGone;
}

/** "just now", "{n}m ago", "{n}h ago", "{n}d ago" under 30 days, else the medium date. */
export function screenshot_age(createdAt: number, now: number, locale?: string): string {
  const elapsed = Math.max(0, now - createdAt);
  if (elapsed < 60_000) return 'just now';
  if (elapsed < 3_600_000) return `${Math.floor(elapsed / 60_000)}m ago`;
  if (elapsed < 86_400_000) return `${Math.floor(elapsed / 3_600_000)}h ago`;
  if (elapsed < 30 * 86_400_000) return `${Math.floor(elapsed / 86_400_000)}d ago`;
  return new Intl.DateTimeFormat(locale, { dateStyle: 'medium' }).format(new Date(createdAt));
}

export function footer_text(item: ScreenshotItem, now: number, locale?: string): string {
  const parts: string[] = [];
  if (item.local !== null) parts.push(`On ${PLACES.this_computer}`);
  if (item.cloud !== null) parts.push('On Vantorix');
  if (uploaded_mark(item)) parts.push('Uploaded');
  parts.push(screenshot_age(item.createdAt, now, locale));
  return parts.join(' · ');
}

export function type_line(item: ScreenshotItem): string {
  return item.width > 0 ? `Screenshot · ${item.width}×${item.height}` : 'Screenshot';
}

/** The picture: the local file's address with a version of its size and edit, else the upload's. */
export function picture_url(item: ScreenshotItem, fileUrl: (path: string) => string | null): string | null {
  if (item.local !== null) {
    const url = fileUrl(item.local.path);
    return url === null ? null : `${url}${url.includes('?') ? '&' : '?'}v=${item.local.sizeBytes}-${item.local.edited ? 1 : 0}`;
  }
  return item.cloud?.url || null;
}

/** The "{n} KB" / "{x.x} MB" / "{x.xx} GB" chip of the local size, else the upload's. */
export function size_chip(item: ScreenshotItem, format: (bytes: number) => string): string {
  return format(item.local?.sizeBytes ?? item.cloud?.sizeBytes ?? 0);
}

/** Whether "Upload to Vantorix" is offered. */
export function can_upload(item: ScreenshotItem): boolean {
  return item.local !== null && item.cloud === null && (item.local.shareUrl === null || item.linkGone);
}

export const TRASH_CONFIRMATION = (title: string) =>
  `Move “${title}” to the Trash? You can restore it from ${PLACES.trash}. A copy on Vantorix stays.`;
export const CLOUD_DELETE_CONFIRMATION = (title: string) =>
  `Delete “${title}” from Vantorix? Its link stops working and this cannot be undone. A copy on ${PLACES.this_computer} stays.`;
