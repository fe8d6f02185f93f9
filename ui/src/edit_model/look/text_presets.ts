import type { TextFont, TextOverlay, TextPreset, TextStyle } from '../state/edit_state_types';

/** CSS font-family lists of the text fonts. */
export const TEXT_FONT_STACKS: Readonly<Record<TextFont, string>> = {
  sans: 'ui-sans-serif, system-ui, -apple-system, sans-serif',
  mono: 'ui-monospace, SFMono-Regular, Menlo, Consolas, monospace',
  serif: 'ui-serif, Georgia, "Times New Roman", serif',
  rounded: 'ui-rounded, "SF Pro Rounded", ui-sans-serif, system-ui, sans-serif',
};

export interface TextPresetLook {
  readonly label: string;
  readonly fontSize: number;
  readonly color: string;
  readonly background: string;
  readonly style: TextStyle;
}

/** The editor's text style buttons. */
export const TEXT_PRESET_LOOKS: Readonly<Record<TextPreset, TextPresetLook>> = {
  title: {
    label: 'Title',
    fontSize: 72,
    color: '#ffffff',
    background: 'transparent',
    style: { preset: 'title', font: 'sans', weight: 800, outlineColor: '#0f172a', outlineWidth: 3, shadow: true },
  },
  subtitle: { label: 'Subtitle', fontSize: 44, color: '#f8fafc', background: 'transparent', style: { preset: 'subtitle', font: 'sans', weight: 600, shadow: true } },
  caption: { label: 'Caption', fontSize: 34, color: '#ffffff', background: '#000000b3', style: { preset: 'caption', font: 'sans', weight: 600 } },
  label: { label: 'Label', fontSize: 24, color: '#0f172a', background: '#fde047', style: { preset: 'label', font: 'rounded', weight: 700 } },
};

/** A text overlay with a preset's size, colours and style. */
export function apply_text_preset<T extends Pick<TextOverlay, 'fontSize' | 'color' | 'background'>>(item: T, preset: TextPreset): T {
  const { fontSize, color, background, style } = TEXT_PRESET_LOOKS[preset];
  return { ...item, fontSize, color, background, style };
}
