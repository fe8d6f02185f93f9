// What captions_style may change of a caption style, checked, and how changes merge into a style.
import { ANIMATED_CAPTION_PRESETS, CAPTION_POSITIONS, normalize_caption_style, type CaptionStyle } from '../../edit_model/look/caption_style';
import { TEXT_FONTS } from '../../edit_model/state/edit_state_types';

type Args = Readonly<Record<string, unknown>>;
type Changes = Record<string, unknown>;

const HEX = /^#(?:[0-9a-f]{6}|[0-9a-f]{8})$/;
const given = (value: unknown) => value !== undefined && value !== null;

function fail(message: string): never {
  throw new Error(message);
}

function colour(args: Args, key: string, transparent: boolean): string | undefined {
  const value = args[key];
  if (!given(value)) return undefined;
  const text = typeof value === 'string' ? value.trim().toLowerCase() : '';
  if (HEX.test(text) || (transparent && text === 'transparent')) return text;
  return fail(`${key} must be a hex colour such as #ffffff${transparent ? ', or transparent' : ''}`);
}

function whole(args: Args, key: string, min: number, max: number): number | undefined {
  const value = args[key];
  if (!given(value)) return undefined;
  if (typeof value !== 'number' || !Number.isInteger(value) || value < min || value > max) fail(`${key} must be a whole number from ${min} to ${max}`);
  return value as number;
}

function ranged(args: Args, key: string, min: number, max: number): number | undefined {
  const value = args[key];
  if (!given(value)) return undefined;
  if (typeof value !== 'number' || !Number.isFinite(value) || value < min || value > max) fail(`${key} must be from ${min} to ${max}`);
  return value as number;
}

/** The style changes a call asks for; refused with the sentence of the first bad field. */
export function read_caption_changes(args: Args): Changes {
  const changes: Changes = {};
  if (given(args.preset)) {
    if (args.preset === 'plain') changes.animated = false;
    else if ((ANIMATED_CAPTION_PRESETS as readonly unknown[]).includes(args.preset)) Object.assign(changes, { preset: args.preset, animated: true, burnIn: true });
    else fail(`preset must be one of: ${[...ANIMATED_CAPTION_PRESETS, 'plain'].join(', ')}`);
  }
  for (const key of ['animated', 'burnIn', 'shadow', 'safeArea']) {
    if (!given(args[key])) continue;
    if (typeof args[key] !== 'boolean') fail(`${key} must be true or false`);
    if (!(key in changes)) changes[key] = args[key];
  }
  if (given(args.position)) {
    if (!(CAPTION_POSITIONS as readonly unknown[]).includes(args.position)) fail('position must be top, middle or bottom');
    changes.position = args.position;
  }
  const numbers: [string, number | undefined][] = [
    ['lines', whole(args, 'lines', 1, 3)],
    ['wordsPerLine', whole(args, 'wordsPerLine', 1, 8)],
    ['fontScale', ranged(args, 'fontScale', 0.5, 2)],
    ['weight', ranged(args, 'weight', 400, 900)],
    ['outlineWidth', ranged(args, 'outlineWidth', 0, 12)],
  ];
  for (const [key, value] of numbers) if (value !== undefined) changes[key] = value;
  if (given(args.font)) {
    if (!(TEXT_FONTS as readonly unknown[]).includes(args.font)) fail(`font must be one of: ${TEXT_FONTS.join(', ')}`);
    changes.font = args.font;
  }
  const colours: [string, string | undefined][] = [
    ['textColor', colour(args, 'textColor', false)],
    ['highlightColor', colour(args, 'highlightColor', false)],
    ['backgroundColor', colour(args, 'backgroundColor', true)],
    ['outlineColor', colour(args, 'outlineColor', true)],
  ];
  for (const [key, value] of colours) if (value !== undefined) changes[key] = value;
  return changes;
}

/** An old style with changes laid over it; turning animation on fills in the animated look's defaults. */
export function merge_caption_style(old: unknown, changes: Changes): CaptionStyle {
  const base = normalize_caption_style(old);
  const merged: Changes = { ...base, ...changes };
  if (changes.outlineColor === 'transparent') {
    delete merged.outlineColor;
    delete merged.outlineWidth;
  } else if (changes.outlineColor !== undefined && changes.outlineWidth === undefined) {
    merged.outlineWidth = base.outlineWidth ?? 3;
  }
  if (changes.animated === true && base.animated !== true) {
    merged.lines ??= 2;
    merged.wordsPerLine ??= 3;
    merged.weight ??= 800;
    merged.shadow ??= true;
    if (changes.backgroundColor === undefined) merged.backgroundColor = 'transparent';
    if (changes.outlineColor === undefined && base.outlineColor === undefined) {
      merged.outlineColor = '#0f172a';
      merged.outlineWidth = changes.outlineWidth ?? 3;
    }
  }
  return normalize_caption_style(merged);
}
