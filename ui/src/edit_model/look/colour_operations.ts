// Colour arithmetic for title themes and the editor's colour choices. Colours travel as CSS text
// ("#rrggbb", short and alpha forms, "rgb()" and "rgba()").

export interface Rgba {
  readonly r: number;
  readonly g: number;
  readonly b: number;
  readonly a: number;
}

/** What an unreadable colour becomes. */
export const FALLBACK_COLOUR: Rgba = { r: 109, g: 91, b: 252, a: 1 };
export const DEFAULT_ACCENT = '#2563eb';

const HEX = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
const FUNCTIONAL = /^rgba?\(([^)]*)\)$/i;

const limit = (value: number, max: number) => Math.min(max, Math.max(0, value));

export function parse_color(text: unknown): Rgba {
  if (typeof text !== 'string') return FALLBACK_COLOUR;
  const value = text.trim();
  const hex = HEX.exec(value);
  if (hex !== null) {
    const digits = hex[1]!;
    const full = digits.length <= 4 ? [...digits].map((digit) => digit + digit).join('') : digits;
    const channel = (index: number) => Number.parseInt(full.slice(index * 2, index * 2 + 2), 16);
    return { r: channel(0), g: channel(1), b: channel(2), a: full.length === 8 ? channel(3) / 255 : 1 };
  }
  const functional = FUNCTIONAL.exec(value);
  if (functional === null) return FALLBACK_COLOUR;
  const isRgba = value.toLowerCase().startsWith('rgba');
  const parts = functional[1]!.split(/[\s,/]+/).filter((part) => part !== '').map(Number);
  if (parts.length !== (isRgba ? 4 : 3) || parts.some((part) => !Number.isFinite(part))) return FALLBACK_COLOUR;
  return { r: limit(parts[0]!, 255), g: limit(parts[1]!, 255), b: limit(parts[2]!, 255), a: isRgba ? limit(parts[3]!, 1) : 1 };
}

const hex_pair = (value: number) => Math.round(limit(value, 255)).toString(16).padStart(2, '0');

/** "#" and six hex digits of the rounded channels; alpha is dropped. */
export function to_hex(colour: Rgba | string): string {
  const { r, g, b } = typeof colour === 'string' ? parse_color(colour) : colour;
  return `#${hex_pair(r)}${hex_pair(g)}${hex_pair(b)}`;
}

/** An accent as "#" and six lower-case hex digits; an unreadable one becomes the brand blue. */
export function normalize_accent(accent: unknown): string {
  return typeof accent === 'string' && HEX.test(accent.trim()) ? to_hex(accent) : DEFAULT_ACCENT;
}

export function rgba_text(colour: Rgba | string, alpha: number): string {
  const { r, g, b } = typeof colour === 'string' ? parse_color(colour) : colour;
  return `rgba(${Math.round(r)},${Math.round(g)},${Math.round(b)},${Math.round(limit(alpha, 1) * 1000) / 1000})`;
}

/** a + (b − a) × t per channel, t limited to [0, 1], as hex. */
export function mix_colors(a: string, b: string, t: number): string {
  const from = parse_color(a);
  const to = parse_color(b);
  const u = limit(t, 1);
  return to_hex({ r: from.r + (to.r - from.r) * u, g: from.g + (to.g - from.g) * u, b: from.b + (to.b - from.b) * u, a: 1 });
}

/** The top colour, with its alpha, drawn over the bottom one. */
export function composite(top: string, bottom: string): string {
  const above = parse_color(top);
  return mix_colors(bottom, to_hex(above), above.a);
}

/** WCAG 2 relative luminance. */
export function relative_luminance(colour: string): number {
  const { r, g, b } = parse_color(colour);
  const linear = (channel: number) => {
    const c = channel / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

export function contrast_ratio(a: string, b: string): number {
  const first = relative_luminance(a);
  const second = relative_luminance(b);
  return (Math.max(first, second) + 0.05) / (Math.min(first, second) + 0.05);
}

/** The light colour when it reads at least as well on the background as the dark one. */
export function readable_text_color(background: string, light = '#ffffff', dark = '#111216'): string {
  return contrast_ratio(light, background) >= contrast_ratio(dark, background) ? light : dark;
}

/** The colour, mixed towards white (dark backgrounds) or black in twentieths until it reaches the ratio. */
export function ensure_contrast(colour: string, background: string, ratio: number): string {
  if (contrast_ratio(colour, background) >= ratio) return to_hex(colour);
  const target = relative_luminance(background) < 0.4 ? '#ffffff' : '#000000';
  for (let step = 1; step <= 20; step += 1) {
    const mixed = mix_colors(colour, target, step / 20);
    if (contrast_ratio(mixed, background) >= ratio) return mixed;
  }
  return target;
}

/** The hue moved by some degrees, saturation and lightness kept. */
export function rotate_hue(colour: string, degrees: number): string {
  const { r, g, b } = parse_color(colour);
  const [red, green, blue] = [r / 255, g / 255, b / 255];
  const max = Math.max(red, green, blue);
  const min = Math.min(red, green, blue);
  const lightness = (max + min) / 2;
  const delta = max - min;
  if (delta === 0) return to_hex({ r, g, b, a: 1 });
  const saturation = delta / (1 - Math.abs(2 * lightness - 1));
  let hue = max === red ? ((green - blue) / delta) % 6 : max === green ? (blue - red) / delta + 2 : (red - green) / delta + 4;
  hue = (((hue * 60 + degrees) % 360) + 360) % 360;
  const chroma = (1 - Math.abs(2 * lightness - 1)) * saturation;
  const x = chroma * (1 - Math.abs(((hue / 60) % 2) - 1));
  const m = lightness - chroma / 2;
  const [r1, g1, b1] =
    hue < 60 ? [chroma, x, 0] : hue < 120 ? [x, chroma, 0] : hue < 180 ? [0, chroma, x] : hue < 240 ? [0, x, chroma] : hue < 300 ? [x, 0, chroma] : [chroma, 0, x];
  return to_hex({ r: (r1 + m) * 255, g: (g1 + m) * 255, b: (b1 + m) * 255, a: 1 });
}

/** A translucent colour over white, over black and over mid grey: the pictures a title may sit on. */
export function backdrops_of(colour: string): string[] {
  return [composite(colour, '#ffffff'), composite(colour, '#000000'), composite(colour, '#808080')];
}
