import { finite_number, is_record } from '../record_values';
import type { GuidePoint, GuideRect, RedactionSuggestion } from './guide_types';

export { finite_number, is_record };

/** The element under a captured event; rectangles in pixels of the event's screenshot. */
export interface CapturedTarget {
  readonly label: string | null;
  readonly role: string | null;
  readonly rect: GuideRect | null;
  readonly app: string | null;
  readonly windowTitle: string | null;
  readonly url: string | null;
}

export interface CapturedShot {
  readonly assetId: string;
  readonly width: number;
  readonly height: number;
  readonly pixelRatio: number | null;
  readonly suggestedRedactions: readonly RedactionSuggestion[];
}

/** One event of a capture file, as the step rules read it. */
export interface CapturedEvent {
  readonly tMs: number;
  readonly type: string;
  readonly target: CapturedTarget | null;
  readonly point: GuidePoint | null;
  readonly value: string | null;
  readonly secure: boolean;
  readonly container: string | null;
  readonly containerRole: string | null;
  readonly direction: string | null;
  readonly screenshot: CapturedShot | null;
  readonly at: number | null;
}

/** An event of `type` at `tMs` with nothing else known but `fields`. */
export function captured_event(tMs: number, type: string, fields: Partial<CapturedEvent> = {}): CapturedEvent {
  return {
    tMs,
    type,
    target: null,
    point: null,
    value: null,
    secure: false,
    container: null,
    containerRole: null,
    direction: null,
    screenshot: null,
    at: null,
    ...fields,
  };
}


function text(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

export function read_rect(value: unknown): GuideRect | null {
  if (!is_record(value)) return null;
  const [x, y, width, height] = [value.x, value.y, value.width, value.height].map(finite_number);
  if (x == null || y == null || width == null || height == null) return null;
  return { x, y, width, height };
}

function read_point(value: unknown): GuidePoint | null {
  if (!is_record(value)) return null;
  const x = finite_number(value.x);
  const y = finite_number(value.y);
  return x === null || y === null ? null : { x, y };
}

function read_target(value: unknown): CapturedTarget | null {
  if (!is_record(value)) return null;
  return {
    label: text(value.label),
    role: text(value.role),
    rect: read_rect(value.rect),
    app: text(value.app),
    windowTitle: text(value.windowTitle),
    url: text(value.url),
  };
}

function read_shot(value: unknown): CapturedShot | null {
  if (!is_record(value) || typeof value.assetId !== 'string') return null;
  const suggestions = Array.isArray(value.suggestedRedactions) ? value.suggestedRedactions : [];
  return {
    assetId: value.assetId,
    width: finite_number(value.width) ?? 0,
    height: finite_number(value.height) ?? 0,
    pixelRatio: finite_number(value.pixelRatio),
    suggestedRedactions: suggestions as readonly RedactionSuggestion[],
  };
}

/** An event with a finite time and a text type; null for anything else. */
export function read_captured_event(value: unknown): CapturedEvent | null {
  if (!is_record(value) || typeof value.type !== 'string') return null;
  const tMs = finite_number(value.tMs);
  if (tMs === null) return null;
  return {
    tMs,
    type: value.type,
    target: read_target(value.target),
    point: read_point(value.point),
    value: text(value.value),
    secure: value.secure === true,
    container: text(value.container),
    containerRole: text(value.containerRole),
    direction: text(value.direction),
    screenshot: read_shot(value.screenshot),
    at: finite_number(value.at),
  };
}
