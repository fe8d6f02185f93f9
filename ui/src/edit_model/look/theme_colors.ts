import type { TitleThemeId } from '../state/edit_state_types';
import {
  backdrops_of,
  composite,
  ensure_contrast,
  mix_colors,
  normalize_accent,
  readable_text_color,
  rgba_text,
  rotate_hue,
} from './colour_operations';

/** The colours a title theme paints with, for one accent. */
export interface ThemeColors {
  /** The background's colours: one, or the stops of its gradient. */
  readonly background: readonly string[];
  readonly text: string;
  readonly muted: string;
  readonly accent: string;
  readonly onAccent: string;
  readonly panel: string;
  readonly scrim: string;
  /** What the title may stand on, for checking its contrast. */
  readonly titleBackdrops: readonly string[];
}

const WHITE = '#ffffff';

/** The colour roles of a theme (unknown ids use the classic one) for an accent. */
export function theme_colors(theme: TitleThemeId | string, accent_colour: unknown): ThemeColors {
  const A = normalize_accent(accent_colour);
  const W = readable_text_color;
  const onAccent = W(A);
  switch (theme) {
    case 'paper':
      return { background: ['#f6f4ef'], text: '#17171c', muted: '#55555f', accent: A, onAccent, panel: '#fffdf9', scrim: 'rgba(246,244,239,0.94)', titleBackdrops: ['#f6f4ef', '#fffdf9'] };
    case 'midnight': {
      const scrim = 'rgba(6,9,20,0.7)';
      return {
        background: ['#070b18', '#0e1531'],
        text: WHITE,
        muted: '#b3bccd',
        accent: ensure_contrast(A, '#0b1024', 3),
        onAccent,
        panel: 'rgba(7,11,24,0.9)',
        scrim,
        titleBackdrops: ['#070b18', composite(rgba_text(A, 0.35), '#0e1531'), ...backdrops_of(scrim)],
      };
    }
    case 'headline':
      return { background: [A], text: W(A), muted: WHITE, accent: A, onAccent, panel: '#0b0b0f', scrim: 'rgba(0,0,0,0.35)', titleBackdrops: [A] };
    case 'editorial':
      return { background: ['#f3efe6'], text: '#1d1b17', muted: '#5f584d', accent: ensure_contrast(A, '#f3efe6', 3), onAccent, panel: '#f8f5ee', scrim: 'rgba(243,239,230,0.95)', titleBackdrops: ['#f3efe6', '#f8f5ee'] };
    case 'console':
      return { background: ['#0d1117'], text: '#e6edf3', muted: '#9aa4ae', accent: ensure_contrast(A, '#0d1117', 4.5), onAccent, panel: '#161b22', scrim: 'rgba(13,17,23,0.94)', titleBackdrops: ['#0d1117', '#161b22'] };
    case 'aurora': {
      const scrim = 'rgba(11,9,32,0.4)';
      const fields = [A, rotate_hue(A, 45), rotate_hue(A, -60)];
      return {
        background: ['#0b0920', ...fields],
        text: WHITE,
        muted: 'rgba(255,255,255,0.82)',
        accent: A,
        onAccent,
        panel: 'rgba(11,9,32,0.78)',
        scrim,
        titleBackdrops: ['#0b0920', ...fields.map((colour) => composite(scrim, composite(rgba_text(colour, 0.7), '#0b0920')))],
      };
    }
    case 'split':
      return { background: [A], text: W(A), muted: rgba_text(W(A), 0.86), accent: A, onAccent, panel: WHITE, scrim: 'rgba(0,0,0,0.28)', titleBackdrops: [A] };
    case 'cinema': {
      const scrim = 'rgba(0,0,0,0.88)';
      return { background: ['rgba(0,0,0,0)', scrim], text: WHITE, muted: 'rgba(255,255,255,0.84)', accent: A, onAccent, panel: 'rgba(0,0,0,0.6)', scrim, titleBackdrops: backdrops_of(scrim) };
    }
    case 'poster': {
      const scrim = 'rgba(11,11,12,0.78)';
      return { background: ['#0b0b0c'], text: '#fafafa', muted: '#a8a8ad', accent: ensure_contrast(A, '#0b0b0c', 4.5), onAccent, panel: 'rgba(11,11,12,0.92)', scrim, titleBackdrops: ['#0b0b0c', ...backdrops_of(scrim)] };
    }
    case 'glass': {
      const scrim = 'rgba(8,10,18,0.45)';
      const panel = 'rgba(15,18,28,0.55)';
      return {
        background: [scrim],
        text: WHITE,
        muted: 'rgba(255,255,255,0.84)',
        accent: A,
        onAccent,
        panel,
        scrim,
        titleBackdrops: backdrops_of(scrim).map((backdrop) => composite(panel, backdrop)),
      };
    }
    case 'pop': {
      const page = mix_colors(A, WHITE, 0.84);
      return { background: [page], text: '#121217', muted: '#3b3b46', accent: A, onAccent, panel: WHITE, scrim: rgba_text(page, 0.94), titleBackdrops: [WHITE] };
    }
    default:
      return {
        background: ['#111529', A, '#93c5fd'],
        text: WHITE,
        muted: 'rgba(255,255,255,0.78)',
        accent: A,
        onAccent,
        panel: 'rgba(17,21,41,0.9)',
        scrim: 'rgba(17,21,41,0.9)',
        titleBackdrops: ['#111529', mix_colors('#111529', A, 0.5)],
      };
  }
}
