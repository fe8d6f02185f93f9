import { FRAME_GRADIENTS } from '../../../common/frame_paint';
import type { BackgroundAspect, ScreenshotBackground } from './document_types';

export const DEFAULT_MARKUP_COLOR = '#ff2d55';
export const DEFAULT_HIGHLIGHT_COLOR = '#ffe14d';
export const DEFAULT_IMAGE_BACKDROP_COLOR = '#18181b';

export const MARKUP_COLORS = ['#ff2d55', '#ff9500', '#ffcc00', '#34c759', '#0a84ff', '#5e5ce6', '#ffffff', '#111111'] as const;
export const HIGHLIGHT_COLORS = ['#ffe14d', '#7cf29a', '#ff8ad8', '#7cc8ff', '#ffb04d'] as const;

export const PLAIN_BACKGROUND_COLORS = [
  '#ffffff',
  '#f1f5f9',
  '#d4d4d8',
  '#71717a',
  '#18181b',
  '#000000',
  '#ef4444',
  '#f97316',
  '#facc15',
  '#22c55e',
  '#0ea5e9',
  '#6366f1',
  '#a855f7',
  '#ec4899',
] as const;

export interface GradientPreset {
  readonly id: string;
  readonly label: string;
  readonly colors: readonly string[];
  readonly angle: number;
}

/** The frame gradients of the video editor first, then the screenshot editor's own. */
export const GRADIENT_PRESETS: readonly GradientPreset[] = [
  ...FRAME_GRADIENTS,
  { id: 'candy', label: 'Candy', colors: ['#f472b6', '#a78bfa'], angle: 135 },
  { id: 'lagoon', label: 'Lagoon', colors: ['#22d3ee', '#818cf8'], angle: 135 },
  { id: 'citrus', label: 'Citrus', colors: ['#facc15', '#fb923c'], angle: 135 },
  { id: 'forest', label: 'Forest', colors: ['#065f46', '#10b981'], angle: 160 },
  { id: 'berry', label: 'Berry', colors: ['#9d174d', '#6d28d9'], angle: 135 },
  { id: 'dusk', label: 'Dusk', colors: ['#312e81', '#db2777', '#f59e0b'], angle: 135 },
  { id: 'ice', label: 'Ice', colors: ['#e0f2fe', '#a5b4fc'], angle: 160 },
  { id: 'rose', label: 'Rose', colors: ['#fecdd3', '#f43f5e'], angle: 135 },
  { id: 'violet', label: 'Violet', colors: ['#c4b5fd', '#7c3aed', '#4c1d95'], angle: 150 },
  { id: 'sky', label: 'Sky', colors: ['#bae6fd', '#60a5fa', '#6366f1'], angle: 180 },
  { id: 'ember', label: 'Ember', colors: ['#7f1d1d', '#ea580c'], angle: 135 },
  { id: 'pastel', label: 'Pastel', colors: ['#fbcfe8', '#ddd6fe', '#bfdbfe'], angle: 135 },
  { id: 'graphite', label: 'Graphite', colors: ['#52525b', '#18181b'], angle: 180 },
  { id: 'silver', label: 'Silver', colors: ['#f8fafc', '#cbd5e1'], angle: 180 },
];

/** A soft colour blob: centre as fractions of the image's width and height, radius of its longer side. */
export interface WallpaperBlob {
  readonly x: number;
  readonly y: number;
  readonly r: number;
  readonly color: string;
}

export interface Wallpaper {
  readonly id: string;
  readonly label: string;
  readonly base: string;
  readonly blobs: readonly WallpaperBlob[];
}

const blob = (x: number, y: number, r: number, color: string): WallpaperBlob => ({ x, y, r, color });

export const WALLPAPERS: readonly Wallpaper[] = [
  { id: 'glow', label: 'Glow', base: '#1e1b4b', blobs: [blob(0.15, 0.2, 0.7, '#7c3aed'), blob(0.85, 0.25, 0.6, '#ec4899'), blob(0.55, 0.95, 0.7, '#06b6d4')] },
  { id: 'dawn', label: 'Dawn', base: '#fde68a', blobs: [blob(0.1, 0.1, 0.7, '#fb7185'), blob(0.9, 0.2, 0.55, '#fdba74'), blob(0.5, 1, 0.75, '#a78bfa')] },
  { id: 'tide', label: 'Tide', base: '#0c4a6e', blobs: [blob(0.2, 0.85, 0.7, '#22d3ee'), blob(0.85, 0.15, 0.65, '#6366f1'), blob(0.6, 0.55, 0.4, '#38bdf8')] },
  { id: 'meadow', label: 'Meadow', base: '#ecfccb', blobs: [blob(0.15, 0.25, 0.6, '#86efac'), blob(0.85, 0.8, 0.65, '#2dd4bf'), blob(0.7, 0.1, 0.45, '#fde047')] },
  { id: 'night', label: 'Night', base: '#020617', blobs: [blob(0.8, 0.2, 0.55, '#ea580c'), blob(0.2, 0.9, 0.6, '#1d4ed8')] },
  { id: 'mist', label: 'Mist', base: '#f1f5f9', blobs: [blob(0.2, 0.2, 0.6, '#c7d2fe'), blob(0.8, 0.85, 0.6, '#fbcfe8')] },
];

export interface AspectChoice<Id extends string> {
  readonly id: Id;
  readonly label: string;
  /** Width divided by height; none for a free shape. */
  readonly ratio: number | null;
}

const RATIOS: readonly (readonly [string, number])[] = [
  ['1:1', 1],
  ['4:3', 4 / 3],
  ['3:2', 3 / 2],
  ['16:9', 16 / 9],
  ['9:16', 9 / 16],
  ['4:5', 4 / 5],
];

export const BACKGROUND_ASPECTS: readonly AspectChoice<BackgroundAspect>[] = [
  { id: 'auto', label: 'Auto', ratio: null },
  ...RATIOS.map(([id, ratio]) => ({ id: id as BackgroundAspect, label: id, ratio })),
];

export type CropAspect = 'free' | Exclude<BackgroundAspect, 'auto'>;

export const CROP_ASPECTS: readonly AspectChoice<CropAspect>[] = [
  { id: 'free', label: 'Freeform', ratio: null },
  ...RATIOS.map(([id, ratio]) => ({ id: id as CropAspect, label: id === '1:1' ? 'Square 1:1' : id, ratio })),
];

export function aspect_ratio(aspect: string): number | null {
  return RATIOS.find(([id]) => id === aspect)?.[1] ?? null;
}

const aurora = GRADIENT_PRESETS[0]!;

/** The background applied first: the Aurora gradient with the default frame. */
export const DEFAULT_BACKGROUND: ScreenshotBackground = {
  backdrop: { kind: 'gradient', colors: aurora.colors, angle: aurora.angle },
  padding: 0.12,
  inset: 0,
  autoBalance: false,
  shadow: 0.6,
  radius: 18,
  aspect: 'auto',
};

/** The markup font, at weight 600 for text and 700 for step numbers; lines are 1.25 × the size apart. */
export const MARKUP_FONT_STACK = "-apple-system, BlinkMacSystemFont, 'SF Pro Text', 'Segoe UI', Inter, Helvetica, Arial, sans-serif";
export const MARKUP_LINE_HEIGHT = 1.25;
