import type { TextFont } from '../../edit_model/state/edit_state_types';

/** The font families as the editor's pickers name them. */
export const FONT_LABELS: Readonly<Record<TextFont, string>> = { sans: 'Sans', serif: 'Serif', mono: 'Mono', rounded: 'Rounded' };
