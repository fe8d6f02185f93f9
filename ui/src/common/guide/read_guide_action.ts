import { is_record } from '../record_values';
import { guide_limits, HIDDEN_AS_LIMIT } from './guide_limits';
import { ACTION_TYPES, type GuideStepAction } from './guide_records';
import { multi_line_text, single_line_text } from './guide_text';

function pick<T extends string>(value: unknown, allowed: readonly T[]): T | null {
  return allowed.find((option) => option === value) ?? null;
}

/** The action behind a step; null without a known type. A hidden value keeps only its description. */
export function read_guide_action(value: unknown): GuideStepAction | null {
  if (!is_record(value)) return null;
  const type = pick(value.type, ACTION_TYPES);
  if (type === null) return null;
  const out: Record<string, unknown> = { type };
  if (value.valueHidden === true) {
    out.valueHidden = true;
    const hiddenAs = single_line_text(value.hiddenAs, HIDDEN_AS_LIMIT);
    if (hiddenAs !== '') out.hiddenAs = hiddenAs;
  } else {
    const typed = multi_line_text(value.value, guide_limits.typedValue, false);
    if (typed !== '') out.value = typed;
  }
  const container = single_line_text(value.container, guide_limits.label);
  if (container !== '') out.container = container;
  const containerRole = pick(value.containerRole, ['menu', 'combobox', 'list'] as const);
  if (containerRole !== null) out.containerRole = containerRole;
  const direction = pick(value.direction, ['up', 'down', 'left', 'right'] as const);
  if (direction !== null) out.direction = direction;
  const submitKey = pick(value.submitKey, ['Enter', 'Return', 'Tab'] as const);
  if (submitKey !== null) out.submitKey = submitKey;
  return out as unknown as GuideStepAction;
}
