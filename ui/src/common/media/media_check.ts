import { bare_content_type, kind_of_content_type, MAX_PICTURE_PIXELS, MAX_PICTURE_SIDE, MEDIA_KIND_INFO, type MediaKind, media_text } from './media_kinds';

export interface MediaFileFacts {
  readonly contentType: string;
  readonly sizeBytes: number;
  /** Only these kinds may be chosen; every kind when absent. */
  readonly allowedKinds?: readonly MediaKind[] | undefined;
  readonly durationMs?: number | undefined;
  /** Clips and audio need a readable length unless this is false (the first check, before metadata loads). */
  readonly requireDuration?: boolean | undefined;
  readonly width?: number | undefined;
  readonly height?: number | undefined;
}

export interface CheckedMedia {
  readonly kind: MediaKind;
  readonly contentType: string;
  readonly sizeBytes: number;
  readonly durationMs?: number;
  readonly width?: number;
  readonly height?: number;
}

export type MediaCheck = { readonly ok: true; readonly media: CheckedMedia } | { readonly ok: false; readonly message: string };

const UNSUPPORTED = "This file type isn't supported. Use PNG, JPEG, WebP or GIF pictures, MP4, WebM or MOV clips, or MP3, M4A, WAV or OGG audio.";
/** Half a second of slack: a clip measured at 3:00.4 is a three-minute clip. */
const LENGTH_SLACK_MS = 500;
const LARGEST_KEPT_SIDE = 100_000;

const refuse = (message: string): MediaCheck => ({ ok: false, message });
const positive = (value: number | undefined): value is number => typeof value === 'number' && Number.isFinite(value) && value > 0;

/** Whether a file may go on the media shelf, and its facts as the backend takes them. */
export function check_media_file(facts: MediaFileFacts): MediaCheck {
  const kind = kind_of_content_type(facts.contentType);
  if (kind === null) return refuse(UNSUPPORTED);
  const allowed = facts.allowedKinds;
  if (allowed !== undefined && !allowed.includes(kind)) {
    return refuse(`Choose ${allowed.map((one) => MEDIA_KIND_INFO[one].plural.toLowerCase()).join(' or ')} here.`);
  }
  const info = MEDIA_KIND_INFO[kind];
  if (!positive(facts.sizeBytes)) return refuse('The file is empty.');
  if (facts.sizeBytes > info.maxBytes) return refuse(`${info.plural} can be up to ${media_text.megabytes(info.maxBytes)}.`);

  let durationMs: number | undefined;
  if (info.maxDurationMs !== null && (facts.requireDuration !== false || facts.durationMs !== undefined)) {
    if (!positive(facts.durationMs)) return refuse(`Vantorix couldn't read how long this ${info.label.toLowerCase()} is. Try another file.`);
    if (facts.durationMs > info.maxDurationMs + LENGTH_SLACK_MS) return refuse(`${info.plural} can be up to ${media_text.minutes(info.maxDurationMs)} long.`);
    durationMs = Math.round(facts.durationMs);
  }

  const { width, height } = facts;
  const sized = positive(width) && positive(height);
  if (sized && (kind === 'picture' || kind === 'gif') && (width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE || width * height > MAX_PICTURE_PIXELS)) {
    return refuse(`Pictures can be up to ${MAX_PICTURE_SIDE} pixels on a side.`);
  }
  const keepSize = sized && kind !== 'audio' && width <= LARGEST_KEPT_SIDE && height <= LARGEST_KEPT_SIDE;
  return {
    ok: true,
    media: {
      kind,
      contentType: bare_content_type(facts.contentType),
      sizeBytes: Math.round(facts.sizeBytes),
      ...(durationMs === undefined ? {} : { durationMs }),
      ...(keepSize ? { width: Math.round(width), height: Math.round(height) } : {}),
    },
  };
}
