// The argument rules every edit operation shares. Each reader answers undefined for a key that is
// absent or null and throws an McpEditError with the agent's sentence for one it refuses.
import { cut_code_points, round_to } from '../../edit_model/state/edit_values';
import { seconds_text } from '../../edit_model/audio/audio_inputs';
import { McpEditError } from './edit_error';

export type OperationInput = Readonly<Record<string, unknown>>;

const given = (value: unknown) => value !== undefined && value !== null;
const HEX = /^#(?:[0-9a-f]{3}|[0-9a-f]{4}|[0-9a-f]{6}|[0-9a-f]{8})$/;
const ITEM_ID = /^[A-Za-z0-9_.:~-]{1,80}$/;

export interface NumberBounds {
  readonly min?: number;
  readonly max?: number;
  readonly integer?: boolean;
}

export function read_number(input: OperationInput, key: string, bounds: NumberBounds = {}): number | undefined {
  const value = input[key];
  if (!given(value)) return undefined;
  if (typeof value !== 'number' || !Number.isFinite(value)) throw new McpEditError(`${key} must be a number`);
  if (bounds.integer === true && !Number.isInteger(value)) throw new McpEditError(`${key} must be a whole number`);
  if (bounds.min !== undefined && value < bounds.min) throw new McpEditError(`${key} must be at least ${bounds.min}`);
  if (bounds.max !== undefined && value > bounds.max) throw new McpEditError(`${key} must be at most ${bounds.max}`);
  return value;
}

export function read_fraction(input: OperationInput, key: string): number | undefined {
  return read_number(input, key, { min: 0, max: 1 });
}

/** A non-empty text, trimmed and cut to `max` characters (500 unless given). */
export function read_text(input: OperationInput, key: string, max = 500): string | undefined {
  const value = input[key];
  if (!given(value)) return undefined;
  if (typeof value !== 'string' || value.trim() === '') throw new McpEditError(`${key} must be a non-empty string`);
  return cut_code_points(value.trim(), max).trimEnd();
}

export function read_flag(input: OperationInput, key: string): boolean | undefined {
  const value = input[key];
  if (!given(value)) return undefined;
  if (typeof value !== 'boolean') throw new McpEditError(`${key} must be true or false`);
  return value;
}

export function read_colour(input: OperationInput, key: string, allow_transparent = false): string | undefined {
  const value = input[key];
  if (!given(value)) return undefined;
  const colour = typeof value === 'string' ? value.trim().toLowerCase() : '';
  if (HEX.test(colour) || (allow_transparent && colour === 'transparent')) return colour;
  throw new McpEditError(`${key} must be a hex color such as #ffffff${allow_transparent ? ', or transparent' : ''}`);
}

export function read_choice<const T extends string>(input: OperationInput, key: string, choices: readonly T[]): T | undefined {
  const value = input[key];
  if (!given(value)) return undefined;
  if (typeof value === 'string' && (choices as readonly string[]).includes(value)) return value as T;
  throw new McpEditError(`${key} must be one of: ${choices.join(', ')}`);
}

export const ITEM_ID_RULE = 'id may contain only letters, numbers, and . _ : ~ -';

/** An item id: at most 80 letters, digits and "_", ".", ":", "~", "-". */
export function read_item_id(input: OperationInput, key = 'id', message = ITEM_ID_RULE): string | undefined {
  const value = input[key];
  if (!given(value)) return undefined;
  if (typeof value !== 'string' || !ITEM_ID.test(value)) throw new McpEditError(message);
  return value;
}

export function require_item_id(input: OperationInput, key = 'id'): string {
  const id = read_item_id(input, key);
  if (id === undefined) throw new McpEditError(`${key} is required`);
  return id;
}

/** A time in whole ms, at least 0. */
export function read_time(input: OperationInput, key: string): number | undefined {
  const value = read_number(input, key, { min: 0 });
  return value !== undefined ? Math.round(value) : undefined;
}

export const MIN_RANGE_MS = 100;

/**
 * The range of an item: a new one needs both ends, a changed one keeps the end it is not given.
 * Ends are whole ms inside the recording and at least 100 ms apart.
 */
export function read_range(input: OperationInput, durationMs: number, current?: { readonly startMs: number; readonly endMs: number }): { startMs: number; endMs: number } {
  const start = read_time(input, 'startMs');
  const end = read_time(input, 'endMs');
  const startMs = start ?? current?.startMs;
  const endMs = end ?? current?.endMs;
  if (startMs === undefined || endMs === undefined) throw new McpEditError('startMs and endMs are required');
  check_range(startMs, endMs, durationMs);
  return { startMs, endMs };
}

export function check_range(startMs: number, endMs: number, durationMs: number): void {
  if (endMs > durationMs) throw new McpEditError(`endMs ${endMs} is past the end of the recording (${durationMs} ms)`);
  if (endMs - startMs < MIN_RANGE_MS) throw new McpEditError('endMs must be at least 100 ms after startMs');
}

/** A number for a summary: at most `decimals` decimals, no trailing zeros. */
export function short_number(value: number, decimals = 2): string {
  return String(round_to(value, decimals));
}

/** A source range in summaries: "1.23s–4.56s". */
export function range_text(range: { readonly startMs: number; readonly endMs: number }): string {
  return `${seconds_text(range.startMs)}–${seconds_text(range.endMs)}`;
}
