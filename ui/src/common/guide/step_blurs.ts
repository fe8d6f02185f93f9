import { error_text } from '../error_text';
import { annotation_space_mapping } from './annotation_space';
import { is_record } from './capture_event';
import type { GuideDocument, GuideImage, RedactionKind, RedactionSuggestion } from './guide_types';

/** The names of suggested blur kinds, as the chips read them after "Blur ". */
export const BLUR_KIND_LABELS: Readonly<Record<RedactionKind, string>> = {
  email: 'Email address',
  phone: 'Phone number',
  card: 'Card number',
  ssn: 'ID number',
  iban: 'Account number',
  secret: 'Key or token',
  password: 'Password field',
  ip: 'IP address',
  name: 'Name',
  custom: 'Custom term',
};

/**
 * The screenshot editor's document as this screen touches it: only the keys it reads or adds.
 * Everything else the editor wrote travels through unchanged.
 */
interface AnnotationDocument {
  readonly width: number;
  readonly height: number;
  readonly annotations: readonly unknown[];
  readonly [key: string]: unknown;
}

const BLUR_PREFIX = 'blur-';

function images_of(document: GuideDocument): GuideImage[] {
  const images: GuideImage[] = [];
  for (const block of document.blocks) {
    if (block.kind === 'step' && block.image !== undefined) images.push(block.image);
    if (block.kind === 'image') images.push(block.image);
  }
  return images;
}

/**
 * "{source}.blur-{k}" with the smallest k that no image of the guide uses yet, nor `taken` (files
 * that are still on disk though no image names them); images are never overwritten.
 */
export function blur_asset_id(document: GuideDocument, sourceId: string, taken: ReadonlySet<string> = new Set()): string {
  const used = new Set([...taken, ...images_of(document).flatMap((image) => [image.assetId, image.sourceAssetId ?? ''])]);
  let k = 1;
  while (used.has(`${sourceId}.blur-${k}`)) k += 1;
  return `${sourceId}.blur-${k}`;
}

// The draft store's answer when an asset id is in use on disk: an undone blur's file stays until
// the next save removes it, so the next free number is tried instead.
const ALREADY_EXISTS = 'That image already exists';
const MAX_TRIES = 20;

/**
 * Writes a new blurred picture of `sourceId` through `write` under the first blur id free in the
 * guide and on disk, and gives the id with what `write` answered.
 */
export async function store_blur_asset<T>(document: GuideDocument, sourceId: string, write: (assetId: string) => Promise<T>): Promise<{ readonly assetId: string; readonly written: T }> {
  const taken = new Set<string>();
  for (;;) {
    const assetId = blur_asset_id(document, sourceId, taken);
    try {
      return { assetId, written: await write(assetId) };
    } catch (error) {
      if (error_text(error) !== ALREADY_EXISTS || taken.size >= MAX_TRIES) throw error;
      taken.add(assetId);
    }
  }
}

function annotation_document(image: GuideImage): AnnotationDocument {
  const stored = image.annotations;
  if (is_record(stored) && Array.isArray(stored.annotations) && typeof stored.width === 'number' && typeof stored.height === 'number') {
    return stored as unknown as AnnotationDocument;
  }
  return { version: 1, width: image.width, height: image.height, annotations: [], crop: null, resize: null, background: null, spotlightDim: 0.6 };
}

const is_blur_mark = (value: unknown): value is { readonly id: string } =>
  is_record(value) && value.kind === 'redact' && value.mode === 'blur' && typeof value.id === 'string';

/** The blurs already drawn into the image, in their order. */
export function applied_blurs(image: GuideImage): readonly string[] {
  return annotation_document(image).annotations.filter(is_blur_mark).map((mark) => mark.id);
}

function next_mark_id(annotations: readonly unknown[]): string {
  const taken = new Set(annotations.map((a) => (is_record(a) && typeof a.id === 'string' ? a.id : '')));
  let n = 1;
  while (taken.has(`${BLUR_PREFIX}${n}`)) n += 1;
  return `${BLUR_PREFIX}${n}`;
}

/**
 * The image's annotation document with the chosen suggestions added as blur marks. Suggestions
 * are placed on the image as shown; marks sit on the untouched picture, so each rectangle is
 * taken back through the document's crop and resize, clipped, and left out below one pixel.
 */
export function with_blur_marks(image: GuideImage, chosen: readonly RedactionSuggestion[]): AnnotationDocument {
  const document = annotation_document(image);
  const toPicture = annotation_space_mapping(document, null, document.width, document.height);
  const annotations = [...document.annotations];
  for (const suggestion of chosen) {
    const rect = toPicture.rect(suggestion.rect);
    if (rect === null) continue;
    const strength = Math.max(8, Math.round(Math.min(rect.width, rect.height) / 3));
    annotations.push({ id: next_mark_id(annotations), kind: 'redact', rect, mode: 'blur', strength });
  }
  return { ...document, annotations };
}

/** The image with the given suggestions gone from its list (the key goes with the last one). */
export function without_suggestions(image: GuideImage, ids: ReadonlySet<string>): GuideImage {
  const left = (image.suggestedRedactions ?? []).filter((s) => !ids.has(s.id));
  const { suggestedRedactions: _dropped, ...rest } = image;
  return left.length === 0 ? rest : { ...rest, suggestedRedactions: left };
}

/** After undoing one blur: the untouched source again, or the reduced document to render. */
export type BlurUndo = { readonly kind: 'source'; readonly image: GuideImage } | { readonly kind: 'render'; readonly document: AnnotationDocument };

export function undo_blur(image: GuideImage, markId: string): BlurUndo {
  const document = annotation_document(image);
  const annotations = document.annotations.filter((a) => !(is_record(a) && a.id === markId));
  const untouched = annotations.length === 0 && document.crop == null && document.resize == null && document.background == null;
  if (!untouched) return { kind: 'render', document: { ...document, annotations } };
  const { sourceAssetId, annotations: _annotations, ...rest } = image;
  return { kind: 'source', image: { ...rest, assetId: sourceAssetId ?? image.assetId, width: document.width, height: document.height } };
}
