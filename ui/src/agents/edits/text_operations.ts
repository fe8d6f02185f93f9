// Text overlays: plain text, and title cards or lower thirds from the title themes.
import { resolve_title_input } from '../../edit_model/look/title_inputs';
import { NEW_LOWER_THIRD_MS, NEW_TITLE_CARD_MS } from '../../edit_model/look/title_themes';
import type { TextOverlay } from '../../edit_model/state/edit_state_types';
import { cut_code_points } from '../../edit_model/state/edit_values';
import { check_range, range_text, read_colour, read_fraction, read_item_id, read_number, read_range, read_text, read_time } from './edit_arguments';
import { McpEditError } from './edit_error';
import { with_state, type EditOperation } from './edit_operation';
import { remove_by_id, upsert } from './cut_operations';

export const PLAIN_TEXT = { x: 0.5, y: 0.18, fontSize: 42, color: '#ffffff', background: '#111827cc' } as const;

/** A text's first 60 characters, for summaries. */
export function text_head(text: string): string {
  return cut_code_points(text, 60);
}

const upsert_text: EditOperation = (edit, input, context) => {
  const state = edit.editState;
  const wanted = read_item_id(input);
  const existing = wanted !== undefined ? state.textOverlays.find((item) => item.id === wanted) : undefined;
  const text = read_text(input, 'text') ?? existing?.text;
  if (text === undefined) throw new McpEditError('text is required for a new text overlay');
  const title = resolve_title_input({ theme: input.theme, layout: input.layout, subtitle: input.subtitle }, existing?.template, text, {
    ...(state.titleThemes !== undefined ? { titleThemes: state.titleThemes } : {}),
  });

  let range: { startMs: number; endMs: number };
  const start = read_time(input, 'startMs');
  if (existing === undefined && title !== null && start !== undefined && input.endMs === undefined) {
    const length = title.template.layout === 'card' ? NEW_TITLE_CARD_MS : NEW_LOWER_THIRD_MS;
    range = { startMs: start, endMs: Math.min(context.durationMs, start + length) };
    check_range(range.startMs, range.endMs, context.durationMs);
  } else {
    range = read_range(input, context.durationMs, existing);
  }

  const looks = title !== null && title.lookChanged ? title.fallback : (existing ?? PLAIN_TEXT);
  const item: TextOverlay = {
    ...existing,
    id: wanted ?? context.makeId('text'),
    ...range,
    text,
    x: read_fraction(input, 'x') ?? looks.x,
    y: read_fraction(input, 'y') ?? looks.y,
    fontSize: read_number(input, 'fontSize', { min: 10, max: 160 }) ?? looks.fontSize,
    color: read_colour(input, 'color') ?? looks.color,
    background: read_colour(input, 'background', true) ?? looks.background,
    ...(title !== null ? { template: title.template } : {}),
  };
  const kind = title === null ? 'text' : title.template.layout === 'card' ? `title card (${title.template.theme})` : `lower third (${title.template.theme})`;
  return {
    project: with_state(edit, { ...state, textOverlays: upsert(state.textOverlays, item) }),
    summary: `${existing !== undefined ? 'Updated' : 'Added'} ${kind} "${text_head(text)}" ${range_text(range)}`,
    id: item.id,
  };
};

const remove_text: EditOperation = (edit, input) => {
  const id = read_item_id(input);
  if (id === undefined) throw new McpEditError('id is required');
  const state = edit.editState;
  return { project: with_state(edit, { ...state, textOverlays: remove_by_id(state.textOverlays, id, 'text overlay') }), summary: `Removed text ${id}` };
};

export const TEXT_OPERATIONS = { upsert_text, remove_text } as const;
