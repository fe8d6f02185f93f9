import { finite_number, is_record } from './capture_event';
import { is_video_id, read_colour } from './guide_ids';
import { FRAME_ERROR_LIMIT, guide_limits, MAX_FRAME_MARKS, MAX_TIME_MS, SELECTOR_LIMIT } from './guide_limits';
import { multi_line_text, single_line_text } from './guide_text';
import {
  TARGET_ROLES,
  type FrameMark,
  type FrameMarkKind,
  type GuideImage,
  type GuideStepTarget,
  type PendingFrame,
  type StepBlock,
} from './guide_types';
import { read_guide_action } from './read_guide_action';
import { read_guide_image, read_guide_rect } from './read_guide_image';
import { safe_web_url } from './safe_link_url';

const MARK_KINDS: readonly FrameMarkKind[] = ['rect', 'ellipse', 'arrow', 'text', 'badge', 'redact', 'spotlight'];

function pick<T extends string>(value: unknown, allowed: readonly T[]): T | null {
  return allowed.find((option) => option === value) ?? null;
}

/** A non-negative number rounded; null otherwise. */
export function whole_time(value: unknown): number | null {
  const n = finite_number(value);
  return n === null || n < 0 ? null : Math.round(n);
}

function fraction(value: unknown): number | null {
  const n = finite_number(value);
  return n === null ? null : Math.min(1, Math.max(0, n));
}

function read_target(value: unknown, image: GuideImage | null): GuideStepTarget | null {
  if (!is_record(value)) return null;
  const out: Record<string, unknown> = {};
  const label = single_line_text(value.label, guide_limits.label);
  if (label !== '') out.label = label;
  const role = pick(value.role, TARGET_ROLES);
  if (role !== null) out.role = role;
  const rect = image === null ? null : read_guide_rect(value.rect, image.width, image.height);
  if (rect !== null) out.rect = rect;
  for (const key of ['app', 'windowTitle'] as const) {
    const text = single_line_text(value[key], guide_limits.label);
    if (text !== '') out[key] = text;
  }
  const url = safe_web_url(value.url);
  if (url !== null) out.url = url;
  const selector = single_line_text(value.selector, SELECTOR_LIMIT);
  if (selector !== '') out.selector = selector;
  return Object.keys(out).length === 0 ? null : (out as GuideStepTarget);
}

/** One mark of a frame (fractions 0–1 of it), or null when its kind lacks what it needs. */
export function read_frame_mark(value: unknown): FrameMark | null {
  if (!is_record(value)) return null;
  const kind = pick(value.kind, MARK_KINDS);
  const x = fraction(value.x);
  const y = fraction(value.y);
  if (kind === null || x === null || y === null) return null;
  const out: Record<string, unknown> = { kind, x, y };
  const width = fraction(value.width);
  const height = fraction(value.height);
  if (width !== null && width > 0) out.width = width;
  if (height !== null && height > 0) out.height = height;
  const x2 = fraction(value.x2);
  const y2 = fraction(value.y2);
  if (x2 !== null) out.x2 = x2;
  if (y2 !== null) out.y2 = y2;
  const text = single_line_text(value.text, guide_limits.label);
  if (text !== '') out.text = text;
  const color = read_colour(value.color);
  if (color !== null) out.color = color;
  const sized = out.width !== undefined && out.height !== undefined;
  if ((kind === 'rect' || kind === 'ellipse' || kind === 'redact' || kind === 'spotlight') && !sized) return null;
  if (kind === 'arrow' && (x2 === null || y2 === null)) return null;
  if (kind === 'text' && text === '') return null;
  return out as unknown as FrameMark;
}

export function read_pending_frame(value: unknown): PendingFrame | null {
  if (!is_record(value)) return null;
  const time = finite_number(value.timeMs);
  if (time === null) return null;
  const out: Record<string, unknown> = { timeMs: Math.round(Math.min(MAX_TIME_MS, Math.max(0, time))) };
  if (value.raw === true) out.raw = true;
  if (is_record(value.click)) {
    const x = fraction(value.click.x);
    const y = fraction(value.click.y);
    if (x !== null && y !== null) out.click = { x, y };
  }
  if (Array.isArray(value.marks)) {
    const marks = value.marks.slice(0, MAX_FRAME_MARKS).map(read_frame_mark).filter((m): m is FrameMark => m !== null);
    if (marks.length > 0) out.marks = marks;
  }
  const error = single_line_text(value.error, FRAME_ERROR_LIMIT);
  if (error !== '') out.error = error;
  return out as unknown as PendingFrame;
}

/** A step block, or null when it holds nothing a reader can follow. */
export function read_step_block(value: Record<string, unknown>, id: string): StepBlock | null {
  const image = read_guide_image(value.image);
  const text = single_line_text(value.text, guide_limits.stepText);
  const note = multi_line_text(value.note, guide_limits.note);
  const description = multi_line_text(value.description, guide_limits.stepDescription);
  const pending = image === null ? read_pending_frame(value.pendingFrame) : null;
  if (text === '' && image === null && note === '' && description === '' && pending === null) return null;
  const action = read_guide_action(value.action);
  const target = read_target(value.target, image);
  const timestampMs = whole_time(value.timestampMs);
  const capturedAt = whole_time(value.capturedAt);
  return {
    id,
    kind: 'step',
    text,
    ...(note === '' ? {} : { note }),
    ...(description === '' ? {} : { description }),
    ...(action === null ? {} : { action }),
    ...(target === null ? {} : { target }),
    ...(image === null ? {} : { image }),
    ...(image !== null && value.imageHidden === true ? { imageHidden: true as const } : {}),
    ...(value.textEdited === true ? { textEdited: true as const } : {}),
    ...(timestampMs === null ? {} : { timestampMs }),
    ...(is_video_id(value.videoId) ? { videoId: value.videoId } : {}),
    ...(pending === null ? {} : { pendingFrame: pending }),
    ...(capturedAt === null ? {} : { capturedAt }),
  };
}
