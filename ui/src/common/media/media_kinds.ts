/** The kinds of items the media shelf keeps. */
export type MediaKind = 'picture' | 'gif' | 'video' | 'audio';

export const MEDIA_KINDS: readonly MediaKind[] = ['picture', 'gif', 'video', 'audio'];

const MB = 1_048_576;

export interface MediaKindInfo {
  readonly label: string;
  readonly plural: string;
  readonly maxBytes: number;
  /** Only clips and audio have a length limit. */
  readonly maxDurationMs: number | null;
  readonly contentTypes: readonly string[];
  readonly extensions: readonly string[];
}

export const MEDIA_KIND_INFO: Readonly<Record<MediaKind, MediaKindInfo>> = {
  picture: { label: 'Picture', plural: 'Pictures', maxBytes: 20 * MB, maxDurationMs: null, contentTypes: ['image/png', 'image/jpeg', 'image/webp'], extensions: ['.png', '.jpg', '.jpeg', '.webp'] },
  gif: { label: 'GIF', plural: 'GIFs', maxBytes: 20 * MB, maxDurationMs: null, contentTypes: ['image/gif'], extensions: ['.gif'] },
  video: { label: 'Video clip', plural: 'Video clips', maxBytes: 200 * MB, maxDurationMs: 180_000, contentTypes: ['video/mp4', 'video/webm', 'video/quicktime'], extensions: ['.mp4', '.webm', '.mov'] },
  audio: {
    label: 'Audio',
    plural: 'Audio',
    maxBytes: 50 * MB,
    maxDurationMs: 600_000,
    contentTypes: ['audio/mpeg', 'audio/mp4', 'audio/x-m4a', 'audio/m4a', 'audio/aac', 'audio/wav', 'audio/x-wav', 'audio/wave', 'audio/vnd.wave', 'audio/ogg'],
    extensions: ['.mp3', '.m4a', '.wav', '.ogg'],
  },
};

/** Pictures and GIFs are held to this many pixels on a side and in all. */
export const MAX_PICTURE_SIDE = 8192;
export const MAX_PICTURE_PIXELS = 40_000_000;

export function is_media_kind(value: unknown): value is MediaKind {
  return typeof value === 'string' && (MEDIA_KINDS as readonly string[]).includes(value);
}

/** A content type without its parameters, trimmed and in lower case. */
export function bare_content_type(contentType: string): string {
  return (contentType.split(';')[0] ?? '').trim().toLowerCase();
}

export function kind_of_content_type(contentType: string): MediaKind | null {
  const bare = bare_content_type(contentType);
  return MEDIA_KINDS.find((kind) => MEDIA_KIND_INFO[kind].contentTypes.includes(bare)) ?? null;
}

const TYPE_BY_EXTENSION: Readonly<Record<string, string>> = {
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.webp': 'image/webp',
  '.gif': 'image/gif',
  '.mp4': 'video/mp4',
  '.webm': 'video/webm',
  '.mov': 'video/quicktime',
  '.mp3': 'audio/mpeg',
  '.m4a': 'audio/mp4',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
};

/** The content type a file name's extension gives, or null. */
export function content_type_from_name(name: string): string | null {
  const dot = name.lastIndexOf('.');
  return dot === -1 ? null : (TYPE_BY_EXTENSION[name.slice(dot).toLowerCase()] ?? null);
}

/** A file's content type: its own when that names a supported kind, else its extension's; "" when neither. */
export function file_content_type(file: { readonly type: string; readonly name: string }): string {
  if (kind_of_content_type(file.type) !== null) return bare_content_type(file.type);
  return content_type_from_name(file.name) ?? bare_content_type(file.type);
}

/** What a file chooser accepts for the kinds: their content types and extensions. */
export function accepted_list(kinds: readonly MediaKind[]): string {
  return kinds.flatMap((kind) => [...MEDIA_KIND_INFO[kind].contentTypes, ...MEDIA_KIND_INFO[kind].extensions]).join(',');
}

function joined_with_or(words: readonly string[]): string {
  return words.length < 2 ? (words[0] ?? '') : `${words.slice(0, -1).join(', ')} or ${words[words.length - 1]}`;
}

function megabytes(bytes: number): string {
  return `${Math.round(bytes / MB)} MB`;
}

function minutes(ms: number): string {
  const count = Math.round(ms / 60_000);
  return `${count} ${count === 1 ? 'minute' : 'minutes'}`;
}

/** "PNG, JPG or WEBP, up to 20 MB"; clips and audio add their length. */
export function kind_summary(kind: MediaKind): string {
  const info = MEDIA_KIND_INFO[kind];
  const names = info.extensions.filter((extension) => extension !== '.jpeg').map((extension) => extension.slice(1).toUpperCase());
  const length = info.maxDurationMs === null ? '' : ` and ${Math.round(info.maxDurationMs / 60_000)} minutes`;
  return `${joined_with_or(names)}, up to ${megabytes(info.maxBytes)}${length}`;
}

/** The limits handed to agents, by kind. */
export function media_limits(): Record<MediaKind, { contentTypes: readonly string[]; maxBytes: number; maxDurationMs?: number }> {
  const entry = (kind: MediaKind) => {
    const { contentTypes, maxBytes, maxDurationMs } = MEDIA_KIND_INFO[kind];
    return maxDurationMs === null ? { contentTypes, maxBytes } : { contentTypes, maxBytes, maxDurationMs };
  };
  return { picture: entry('picture'), gif: entry('gif'), video: entry('video'), audio: entry('audio') };
}

export const media_text = { megabytes, minutes, joined_with_or };
