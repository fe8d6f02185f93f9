// The text looks: ready-made sizes, colours and styles for text items, a step beyond the four
// style presets, each with the place and sample text a new item of that look starts with.
import type { TextOverlay, TextStyle, TitleLook } from '../state/edit_state_types';
import { TITLE_LOOKS } from '../state/edit_state_types';
import { TEXT_PRESET_LOOKS } from './text_presets';

export interface TextLook {
  readonly id: TitleLook;
  readonly label: string;
  readonly fontSize: number;
  readonly color: string;
  readonly background: string;
  readonly style: TextStyle;
  readonly x: number;
  readonly y: number;
  readonly sample: string;
}

function preset_look(id: 'title' | 'subtitle', x: number, y: number, sample: string): TextLook {
  const { label, fontSize, color, background, style } = TEXT_PRESET_LOOKS[id];
  return { id, label, fontSize, color, background, style, x, y, sample };
}

export const TEXT_LOOKS: Readonly<Record<TitleLook, TextLook>> = {
  title: preset_look('title', 0.5, 0.22, 'Your title'),
  subtitle: preset_look('subtitle', 0.5, 0.32, 'A short subtitle'),
  callout: {
    id: 'callout',
    label: 'Callout',
    fontSize: 40,
    color: '#0f172a',
    background: '#fde047',
    style: { preset: 'label', font: 'rounded', weight: 800, shadow: true },
    x: 0.5,
    y: 0.4,
    sample: 'Look here',
  },
  'lower-third': {
    id: 'lower-third',
    label: 'Lower third',
    fontSize: 34,
    color: '#ffffff',
    background: '#1e3a8ae6',
    style: { preset: 'caption', font: 'sans', weight: 700 },
    x: 0.3,
    y: 0.8,
    sample: 'Name · Role',
  },
  'big-number': {
    id: 'big-number',
    label: 'Big number',
    fontSize: 150,
    color: '#ffffff',
    background: 'transparent',
    style: { font: 'sans', weight: 900, outlineColor: '#0f172a', outlineWidth: 4, shadow: true },
    x: 0.5,
    y: 0.45,
    sample: '10×',
  },
  quote: {
    id: 'quote',
    label: 'Quote',
    fontSize: 46,
    color: '#f8fafc',
    background: '#0f172acc',
    style: { font: 'serif', weight: 500, shadow: true },
    x: 0.5,
    y: 0.5,
    sample: '“Say it simply.”',
  },
};

/** A text item in a look: its size, colours and style. */
export function with_text_look<T extends Pick<TextOverlay, 'fontSize' | 'color' | 'background'>>(item: T, look: TitleLook): T & { style: TextStyle } {
  const { fontSize, color, background, style } = TEXT_LOOKS[look];
  return { ...item, fontSize, color, background, style };
}

const STYLE_KEYS = ['preset', 'font', 'weight', 'outlineColor', 'outlineWidth', 'shadow'] as const;

function same_style(a: TextStyle | undefined, b: TextStyle): boolean {
  return a !== undefined && STYLE_KEYS.every((key) => a[key] === b[key]);
}

/** The look whose size, colours and style a text has exactly, or null. */
export function text_look_of(item: Pick<TextOverlay, 'fontSize' | 'color' | 'background' | 'style'>): TitleLook | null {
  for (const id of TITLE_LOOKS) {
    const look = TEXT_LOOKS[id];
    if (look.fontSize === item.fontSize && look.color === item.color && look.background === item.background && same_style(item.style, look.style)) return id;
  }
  return null;
}
