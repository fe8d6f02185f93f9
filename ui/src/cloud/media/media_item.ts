import { is_media_kind, MEDIA_KIND_INFO, type MediaKind } from '../../common/media/media_kinds';
import { format_duration } from '../../common/format';

/** One item of the media shelf as the screens show it. */
export interface MediaItem {
  readonly id: string;
  readonly kind: MediaKind;
  readonly name: string;
  readonly url: string | null;
  readonly previewUrl: string | null;
  readonly durationMs: number;
  readonly width: number;
  readonly height: number;
  readonly sizeBytes: number;
  readonly usedIn: number;
  readonly onlyMe: boolean;
  /** The item's page on GIPHY, for GIPHY items only. */
  readonly giphyPageUrl: string | null;
  /** GIPHY's MP4 rendition of a GIPHY item, which plays lighter than the GIF. */
  readonly giphyMp4Url: string | null;
  readonly fromGiphy: boolean;
  readonly canEdit: boolean;
  readonly audience: 'org' | 'private' | null;
  readonly createdBy: string | null;
  readonly mine: boolean;
}

const text = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);
const count = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0);

/** An entry of `media:list` or a saved item; null without an id or a known kind. */
export function read_media_item(entry: unknown): MediaItem | null {
  if (typeof entry !== 'object' || entry === null) return null;
  const record = entry as Record<string, unknown>;
  const id = text(record._id);
  if (id === null || !is_media_kind(record.kind)) return null;
  const giphy = typeof record.giphy === 'object' && record.giphy !== null ? (record.giphy as Record<string, unknown>) : null;
  return {
    id,
    kind: record.kind,
    name: text(record.name) ?? 'Untitled',
    url: text(record.url),
    previewUrl: text(record.previewUrl),
    durationMs: count(record.durationMs),
    width: count(record.width),
    height: count(record.height),
    sizeBytes: count(record.sizeBytes),
    usedIn: Math.round(count(record.usedIn)),
    onlyMe: record.onlyMe === true,
    giphyPageUrl: text(giphy?.pageUrl),
    giphyMp4Url: text(giphy?.mp4Url),
    fromGiphy: giphy !== null,
    canEdit: record.canEdit === true,
    audience: record.audience === 'org' || record.audience === 'private' ? record.audience : null,
    createdBy: text(record.createdBy),
    mine: record.mine !== false,
  };
}

export function read_media_items(answer: unknown): MediaItem[] {
  const entries = Array.isArray(answer) ? answer : typeof answer === 'object' && answer !== null && Array.isArray((answer as { items?: unknown }).items) ? (answer as { items: unknown[] }).items : [];
  return entries.map(read_media_item).filter((item) => item !== null);
}

const KB = 1024;
const MB = 1_048_576;

/** A card's size: KB (at least 1) below a megabyte, MB with one decimal below ten, whole MB above. */
export function card_size_text(bytes: number): string {
  if (bytes < MB) return `${Math.max(1, Math.round(bytes / KB))} KB`;
  if (bytes < 10 * MB) return `${(bytes / MB).toFixed(1)} MB`;
  return `${Math.round(bytes / MB)} MB`;
}

/** "Video clip · 0:12 · 1920×1080 · 4.2 MB": the length when known, the size for clips and pictures. */
export function media_card_line(item: MediaItem): string {
  const parts = [MEDIA_KIND_INFO[item.kind].label];
  if (item.durationMs > 0) parts.push(format_duration(item.durationMs));
  if (item.width > 0 && item.height > 0) parts.push(`${item.width}×${item.height}`);
  if ((item.kind === 'video' || item.kind === 'picture') && item.sizeBytes > 0) parts.push(card_size_text(item.sizeBytes));
  return parts.join(' · ');
}
