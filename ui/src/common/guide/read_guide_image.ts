import { finite_number, is_record } from '../record_values';
import { is_asset_id, is_block_id, new_block_id, read_colour } from './guide_ids';
import { guide_limits, MAX_IMAGE_SIDE } from './guide_limits';
import { single_line_text } from './guide_text';
import {
  DEFAULT_HIGHLIGHT,
  type GuideHighlight,
  type GuideImage,
  type GuidePoint,
  type GuideRect,
  type RedactionKind,
  type RedactionSource,
  type RedactionSuggestion,
} from './guide_records';

const HIGHLIGHT_STYLES = ['ring', 'spotlight', 'arrow', 'none'] as const;
const REDACTION_KINDS: readonly RedactionKind[] = ['email', 'phone', 'card', 'ssn', 'iban', 'secret', 'password', 'ip', 'name', 'custom'];
const REDACTION_SOURCES: readonly RedactionSource[] = ['ocr', 'accessibility', 'dom', 'manual'];

export function one_of<T extends string>(value: unknown, allowed: readonly T[], fallback: T): T {
  return allowed.find((option) => option === value) ?? fallback;
}

/** A highlight; a missing or non-object one is the default ring. */
export function read_highlight(value: unknown): GuideHighlight {
  if (!is_record(value)) return DEFAULT_HIGHLIGHT;
  return { style: one_of(value.style, HIGHLIGHT_STYLES, 'ring'), color: read_colour(value.color) ?? DEFAULT_HIGHLIGHT.color };
}

/** A rectangle turned round when negative and clipped to the image; null under 1 px. */
export function read_guide_rect(value: unknown, width: number, height: number): GuideRect | null {
  if (!is_record(value)) return null;
  const [x, y, w, h] = [value.x, value.y, value.width, value.height].map(finite_number);
  if (x == null || y == null || w == null || h == null) return null;
  const left = Math.max(0, Math.min(x, x + w));
  const top = Math.max(0, Math.min(y, y + h));
  const right = Math.min(width, Math.max(x, x + w));
  const bottom = Math.min(height, Math.max(y, y + h));
  if (right - left < 1 || bottom - top < 1) return null;
  return { x: left, y: top, width: right - left, height: bottom - top };
}

function read_click(value: unknown, width: number, height: number): GuidePoint | null {
  if (!is_record(value)) return null;
  const x = finite_number(value.x);
  const y = finite_number(value.y);
  if (x === null || y === null) return null;
  return { x: Math.min(width, Math.max(0, x)), y: Math.min(height, Math.max(0, y)) };
}

function read_redactions(value: unknown, width: number, height: number): RedactionSuggestion[] {
  if (!Array.isArray(value)) return [];
  const kept: RedactionSuggestion[] = [];
  for (const entry of value.slice(0, guide_limits.suggestedRedactions)) {
    if (!is_record(entry)) continue;
    const rect = read_guide_rect(entry.rect, width, height);
    if (rect === null) continue;
    kept.push({
      id: is_block_id(entry.id) ? entry.id : new_block_id('redact'),
      rect,
      kind: one_of(entry.kind, REDACTION_KINDS, 'custom'),
      source: one_of(entry.source, REDACTION_SOURCES, 'manual'),
    });
  }
  return kept;
}

function side(value: unknown): number | null {
  const n = finite_number(value);
  if (n === null) return null;
  const rounded = Math.round(n);
  return rounded >= 1 && rounded <= MAX_IMAGE_SIDE ? rounded : null;
}

// The screenshot editor's annotation document is read in full by that editor when it opens the
// image; here only its outer shape is checked: version 1 and a size within the editor's bounds.
function is_annotation_document(value: unknown): boolean {
  if (!is_record(value) || value.version !== 1) return false;
  return side(value.width) !== null && side(value.height) !== null && Number.isInteger(value.width) && Number.isInteger(value.height);
}

/** An image with its size and its asset; null when either is missing or out of range. */
export function read_guide_image(value: unknown): GuideImage | null {
  if (!is_record(value) || !is_asset_id(value.assetId)) return null;
  const width = side(value.width);
  const height = side(value.height);
  if (width === null || height === null) return null;
  let viewMode = one_of(value.viewMode, ['full', 'custom', 'auto'] as const, 'auto');
  const view = viewMode === 'custom' ? read_guide_rect(value.view, width, height) : null;
  if (viewMode === 'custom' && view === null) viewMode = 'auto';
  const sourceAssetId = is_asset_id(value.sourceAssetId) && value.sourceAssetId !== value.assetId ? value.sourceAssetId : null;
  const pixelRatio = finite_number(value.pixelRatio);
  const alt = single_line_text(value.alt, guide_limits.caption);
  const click = read_click(value.click, width, height);
  const suggestions = read_redactions(value.suggestedRedactions, width, height);
  const keepsAnnotations = sourceAssetId !== null && is_annotation_document(value.annotations);
  return {
    assetId: value.assetId,
    width,
    height,
    viewMode,
    ...(sourceAssetId === null ? {} : { sourceAssetId }),
    ...(is_asset_id(value.renderedAssetId) ? { renderedAssetId: value.renderedAssetId } : {}),
    ...(pixelRatio === null ? {} : { pixelRatio: Math.min(8, Math.max(0.5, pixelRatio)) }),
    ...(alt === '' ? {} : { alt }),
    ...(click === null ? {} : { click }),
    ...(is_record(value.highlight) ? { highlight: read_highlight(value.highlight) } : {}),
    ...(view === null ? {} : { view }),
    ...(keepsAnnotations ? { annotations: value.annotations } : {}),
    ...(suggestions.length === 0 ? {} : { suggestedRedactions: suggestions }),
  };
}
