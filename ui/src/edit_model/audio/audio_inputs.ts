import { AudioOpError } from './audio_tracks';

const ROLES = ['music', 'sound_effect', 'voiceover', 'other'] as const;
const ID = /^[A-Za-z0-9_-]{1,80}$/;

type Input = Readonly<Record<string, unknown>>;
const given = (value: unknown) => value !== undefined && value !== null;

// The checks of the fields that agents pass to the audio-track tools; each answers undefined for a
// field not given (null counts as not given) and throws an AudioOpError for a field it refuses.

export function number_field(input: Input, key: string, bounds: { readonly min?: number; readonly max?: number } = {}): number | undefined {
  const value = input[key];
  if (!given(value)) return undefined;
  if (typeof value !== 'number' || !Number.isFinite(value)) throw new AudioOpError(`${key} must be a number`);
  if (bounds.min !== undefined && value < bounds.min) throw new AudioOpError(`${key} must be at least ${bounds.min}`);
  if (bounds.max !== undefined && value > bounds.max) throw new AudioOpError(`${key} must be at most ${bounds.max}`);
  return value;
}

export function text_field(input: Input, key: string, max: number): string | undefined {
  const value = input[key];
  if (!given(value)) return undefined;
  if (typeof value !== 'string' || value.trim() === '') throw new AudioOpError(`${key} must be a non-empty string`);
  return Array.from(value.trim()).slice(0, max).join('');
}

export function id_field(input: Input, key: string): string | undefined {
  const value = text_field(input, key, 80);
  if (value !== undefined && !ID.test(value)) throw new AudioOpError(`${key} may use letters, numbers, - and _`);
  return value;
}

export function flag_field(input: Input, key: string): boolean | undefined {
  const value = input[key];
  if (!given(value)) return undefined;
  if (typeof value !== 'boolean') throw new AudioOpError(`${key} must be true or false`);
  return value;
}

export function role_field(input: Input): (typeof ROLES)[number] | undefined {
  const value = input.role;
  if (!given(value)) return undefined;
  if (typeof value !== 'string' || !(ROLES as readonly string[]).includes(value)) throw new AudioOpError(`role must be one of: ${ROLES.join(', ')}`);
  return value as (typeof ROLES)[number];
}

/** A time in the tools' summaries: seconds with two decimals and "s". */
export function seconds_text(ms: number): string {
  return `${(ms / 1000).toFixed(2)}s`;
}
