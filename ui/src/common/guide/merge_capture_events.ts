import type { CapturedEvent, CapturedTarget } from './capture_event';
import { cut_utf16 } from './guide_text';
import { guide_limits } from './guide_limits';
import type { GuideStepAction } from './guide_types';
import { typed_value_fields, type TypedValueOptions } from './typed_value';

/** One user action made of one or more events: its first event, its action and target. */
export interface StepCandidate {
  readonly first: CapturedEvent;
  readonly action: GuideStepAction;
  readonly target: CapturedTarget | null;
  readonly endMs: number;
}

export interface MergeOptions extends TypedValueOptions {
  readonly doubleClickMs: number;
  readonly typingJoinMs: number;
  readonly keepScroll: boolean;
}

const CLICK_LIKE = new Set(['click', 'double_click', 'right_click']);
const ABSORB_CLICK_MS = 1000;
const NAVIGATION_MS = 4000;
const SCROLL_JOIN_MS = 2000;
const DOUBLE_CLICK_PX = 6;
const SAME_POINT_PX = 2;
const SAME_RECT_PX = 2;

function same_target(a: CapturedTarget | null, b: CapturedTarget | null): boolean {
  if (a === null || b === null) return false;
  if (a.rect !== null && b.rect !== null) {
    const close = (p: number, q: number) => Math.abs(p - q) < SAME_RECT_PX;
    return close(a.rect.x, b.rect.x) && close(a.rect.y, b.rect.y) && close(a.rect.width, b.rect.width) && close(a.rect.height, b.rect.height);
  }
  if (a.rect !== null || b.rect !== null) return false;
  return a.label !== null && a.label !== '' && a.label === b.label && a.role === b.role;
}

function points_within(a: CapturedEvent, b: CapturedEvent, px: number): boolean {
  if (a.point === null || b.point === null) return false;
  return Math.abs(a.point.x - b.point.x) <= px && Math.abs(a.point.y - b.point.y) <= px;
}

function submit_key(value: string | null): NonNullable<GuideStepAction['submitKey']> | null {
  const key = (value ?? '').trim().toLowerCase();
  if (key === 'tab' || key === '⇥') return 'Tab';
  if (key === 'return' || key === '↩') return 'Return';
  if (key === 'enter' || key === '⏎') return 'Enter';
  return null;
}

function without_value(action: GuideStepAction): GuideStepAction {
  const { valueHidden: _hidden, hiddenAs: _as, value: _value, ...rest } = action;
  return rest;
}

// Joins a typed value onto a typing step: once either part is hidden the whole is.
function joined_typing(action: GuideStepAction, event: CapturedEvent, options: MergeOptions): GuideStepAction {
  const next = typed_value_fields(event.value, event.secure, options);
  if (action.valueHidden === true || next.valueHidden === true) {
    const hiddenAs = action.hiddenAs ?? next.hiddenAs;
    return { ...without_value(action), valueHidden: true, ...(hiddenAs === undefined ? {} : { hiddenAs }) };
  }
  const joined = cut_utf16((action.value ?? '') + (next.value ?? ''), guide_limits.typedValue);
  return { ...without_value(action), ...typed_value_fields(joined, false, options) };
}

function new_candidate(event: CapturedEvent, options: MergeOptions): StepCandidate {
  const type = event.type as GuideStepAction['type'];
  let action: GuideStepAction = { type };
  if (type === 'type') action = { type, ...typed_value_fields(event.value, event.secure, options) };
  if ((type === 'select' || type === 'key' || type === 'drag' || type === 'navigate') && event.value !== null) {
    const value = cut_utf16(event.value, guide_limits.typedValue);
    if (value !== '') action = { ...action, value };
  }
  if (event.container !== null) action = { ...action, container: cut_utf16(event.container, guide_limits.label) };
  if (event.containerRole === 'menu' || event.containerRole === 'combobox' || event.containerRole === 'list') {
    action = { ...action, containerRole: event.containerRole };
  }
  if (type === 'scroll') action = { ...action, direction: scroll_direction(event) };
  return { first: event, action, target: event.target, endMs: event.tMs };
}

function scroll_direction(event: CapturedEvent): NonNullable<GuideStepAction['direction']> {
  const d = event.direction;
  return d === 'up' || d === 'left' || d === 'right' ? d : 'down';
}

// What the event does to the last candidate: a replacement for it, or null to start a new one.
function merged_into(last: StepCandidate, event: CapturedEvent, options: MergeOptions): StepCandidate | null {
  const gap = event.tMs - last.endMs;
  const kind = last.action.type;
  const at = { ...last, endMs: event.tMs };
  if (event.type === 'click' && CLICK_LIKE.has(kind)) {
    if (kind === 'click' && gap <= options.doubleClickMs && points_within(last.first, event, DOUBLE_CLICK_PX)) {
      return { ...at, action: { ...last.action, type: 'double_click' } };
    }
    if (gap <= ABSORB_CLICK_MS && (same_target(last.target, event.target) || points_within(last.first, event, SAME_POINT_PX))) return at;
    return null;
  }
  if (event.type === 'type' && gap <= options.typingJoinMs) {
    if (kind === 'type' && (event.target === null || same_target(last.target, event.target))) {
      return { ...at, action: joined_typing(last.action, event, options) };
    }
    const role = last.target?.role;
    if (kind === 'click' && (event.target === null || same_target(last.target, event.target) || role === 'textbox' || role === 'combobox')) {
      return {
        ...at,
        action: { ...new_candidate(event, options).action },
        target: last.target ?? event.target,
      };
    }
    return null;
  }
  if (event.type === 'key' && kind === 'type' && gap <= options.typingJoinMs) {
    const key = submit_key(event.value);
    if (key !== null) return { ...at, action: { ...last.action, submitKey: key } };
  }
  if (event.type === 'navigate' && CLICK_LIKE.has(kind) && gap <= NAVIGATION_MS) {
    if (last.target !== null && last.target.url === null && event.value !== null) {
      return { ...at, target: { ...last.target, url: event.value } };
    }
    return at;
  }
  if (event.type === 'scroll' && kind === 'scroll' && gap <= SCROLL_JOIN_MS && scroll_direction(event) === last.action.direction) return at;
  return null;
}

/** Groups the events that make one user action, in time order. */
export function merge_capture_events(events: readonly CapturedEvent[], options: MergeOptions): StepCandidate[] {
  const sorted = [...events].sort((a, b) => a.tMs - b.tMs);
  const candidates: StepCandidate[] = [];
  for (const event of sorted) {
    if (event.type === 'hover' || (event.type === 'scroll' && !options.keepScroll)) continue;
    const last = candidates.at(-1);
    const merged = last === undefined ? null : merged_into(last, event, options);
    if (merged === null) candidates.push(new_candidate(event, options));
    else candidates[candidates.length - 1] = merged;
  }
  return candidates;
}
