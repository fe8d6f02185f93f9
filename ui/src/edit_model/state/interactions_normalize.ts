import type { ClickItem, Interactions, KeyItem, KeyStyle } from './edit_state_types';
import { clamp, first_entries, is_record, read_choice, read_colour, read_id, read_text } from './edit_values';
import { by_start_end_id, LIST_READ_LIMIT, read_timed } from './timed_normalize';

export const MAX_CLICKS = 200;
export const MAX_KEYS = 1000;
const KEY_READ_LIMIT = 2000;
export const MAX_KEY_LABEL_CHARS = 80;

function read_items<T extends { readonly id: string; readonly startMs: number; readonly endMs: number }>(
  value: unknown,
  read_limit: number,
  max: number,
  read: (entry: Readonly<Record<string, unknown>>, id: string) => T | null,
): T[] {
  const seen = new Set<string>();
  const items: T[] = [];
  for (const entry of first_entries(value, read_limit)) {
    if (items.length === max) break;
    if (!is_record(entry)) continue;
    const id = read_id(entry.id);
    if (id === null || seen.has(id)) continue;
    const item = read(entry, id);
    if (item === null) continue;
    seen.add(id);
    items.push(item);
  }
  // In time order, so that where a track layout spreads them over tracks they read back the same.
  return items.sort(by_start_end_id);
}

export function normalize_clicks(value: unknown, duration: number): ClickItem[] {
  return read_items(value, LIST_READ_LIMIT, MAX_CLICKS, (entry, id) => {
    const times = read_timed(entry, duration);
    if (times === null) return null;
    return {
      id,
      ...times,
      x: clamp(entry.x, 0, 1, 0.5),
      y: clamp(entry.y, 0, 1, 0.5),
      color: read_colour(entry.color, '#ef4444'),
      size: clamp(entry.size, 4, 240, 48),
    };
  });
}

export function normalize_keys(value: unknown, duration: number): KeyItem[] {
  return read_items(value, KEY_READ_LIMIT, MAX_KEYS, (entry, id) => {
    const label = read_text(entry.label, MAX_KEY_LABEL_CHARS);
    const times = label === null ? null : read_timed(entry, duration);
    if (label === null || times === null) return null;
    return { id, label, ...times, x: clamp(entry.x, 0, 1, 0.5), y: clamp(entry.y, 0, 1, 0.85) };
  });
}

function normalize_key_style(value: unknown): KeyStyle | undefined {
  if (!is_record(value)) return undefined;
  return {
    theme: read_choice(value.theme, ['light', 'dark'] as const) ?? 'dark',
    size: read_choice(value.size, ['small', 'medium', 'large'] as const) ?? 'medium',
  };
}

export function normalize_interactions(value: unknown, duration: number): Interactions {
  const input = is_record(value) ? value : {};
  const keyStyle = normalize_key_style(input.keyStyle);
  return {
    clicksEnabled: input.clicksEnabled !== false,
    keysEnabled: input.keysEnabled !== false,
    clicks: duration > 0 ? normalize_clicks(input.clicks, duration) : [],
    keys: duration > 0 ? normalize_keys(input.keys, duration) : [],
    ...(keyStyle !== undefined ? { keyStyle } : {}),
  };
}
