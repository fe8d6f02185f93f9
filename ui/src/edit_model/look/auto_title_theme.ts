import type { TitleThemeId } from '../state/edit_state_types';

/** How a still looks, from its pixels: mean luminance, its spread, and mean saturation. */
export interface FrameStatistics {
  readonly luminance: number;
  readonly contrast: number;
  readonly saturation: number;
}

/** What a title without a picture is judged on, so that only the title decides. */
export const NO_PICTURE_STATISTICS: FrameStatistics = { luminance: 0.45, contrast: 0.15, saturation: 0.2 };
/** The size a still is scaled to before its statistics are taken. */
export const STATISTICS_SIZE = { width: 48, height: 27 } as const;

/** Statistics of RGBA pixels whose alpha is at least 16; none when no pixel counts. */
export function frame_statistics(pixels: ArrayLike<number>): FrameStatistics | null {
  let count = 0;
  let sum = 0;
  let squares = 0;
  let saturation = 0;
  for (let i = 0; i + 3 < pixels.length; i += 4) {
    if ((pixels[i + 3] as number) < 16) continue;
    const r = (pixels[i] as number) / 255;
    const g = (pixels[i + 1] as number) / 255;
    const b = (pixels[i + 2] as number) / 255;
    const luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const max = Math.max(r, g, b);
    count += 1;
    sum += luminance;
    squares += luminance * luminance;
    saturation += max === 0 ? 0 : (max - Math.min(r, g, b)) / max;
  }
  if (count === 0) return null;
  const mean = sum / count;
  return { luminance: mean, contrast: Math.sqrt(Math.max(0, squares / count - mean * mean)), saturation: saturation / count };
}

const CODE_WORDS = /\b(?:npm|git|cli|api|sdk|sql|json|bash|terminal|docker|deploy)\b/i;
const CODE_FILE = /\.(?:js|ts|tsx|py|rs|go|rb|sh)\b/i;

function looks_like_code(title: string): boolean {
  return (
    title.includes('`') ||
    title.includes('()') ||
    title.includes('=>') ||
    title.includes('$ ') ||
    /--[A-Za-z]/.test(title) ||
    CODE_FILE.test(title) ||
    CODE_WORDS.test(title)
  );
}

/** The theme that suits a title over a still. */
export function auto_title_theme(title: string, statistics: FrameStatistics | null | undefined): TitleThemeId {
  const text = title.replace(/\s+/g, ' ').trim();
  if (statistics === null || statistics === undefined || text === '') return 'classic';
  const { luminance, contrast, saturation } = statistics;
  if (![luminance, contrast, saturation].every(Number.isFinite)) return 'classic';
  if (looks_like_code(text)) return 'console';
  const words = text.split(' ').length;
  const characters = Array.from(text).length;
  const short = words <= 4 && characters <= 28;
  const long = words > 9 || characters > 60;
  const bright = luminance > 0.62;
  const dark = luminance < 0.3;
  const busy = contrast > 0.26;
  const vivid = saturation > 0.38;
  if (long) return bright ? 'paper' : dark ? 'midnight' : 'editorial';
  if (short) {
    if (busy) return 'headline';
    return bright ? 'pop' : dark ? 'poster' : 'cinema';
  }
  if (bright) return busy ? 'split' : 'paper';
  if (dark) return busy ? 'glass' : 'cinema';
  return busy ? 'classic' : vivid ? 'aurora' : 'midnight';
}
