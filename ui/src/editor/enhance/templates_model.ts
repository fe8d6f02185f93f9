// Branded templates: a frame, a screen corner, a camera corner and a caption look, kept on
// Vantorix and applied to the open edit.
import { finite_number, read_records, text } from '../../common/record_values';
import { CAPTION_STYLE_PRESETS, type CaptionStylePreset } from '../../edit_model/look/caption_style';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { read_choice } from '../../edit_model/state/edit_values';

export interface BrandTemplate {
  /** Set on templates saved on Vantorix; the built-in ones have none. */
  readonly templateId?: string;
  readonly name: string;
  readonly background: string;
  /** Space around the screen, in pixels of a 1080-pixel frame. */
  readonly screenPadding: number;
  readonly screenRadius: number;
  readonly screenShadow: boolean;
  readonly cameraPosition: string;
  readonly captionPreset: string;
}

const template = (name: string, background: string, screenPadding: number, screenRadius: number, screenShadow: boolean, cameraPosition: string, captionPreset: string): BrandTemplate => ({
  name,
  background,
  screenPadding,
  screenRadius,
  screenShadow,
  cameraPosition,
  captionPreset,
});

export const BUILT_IN_TEMPLATES: readonly BrandTemplate[] = [
  template('Product demo', '#eef1f7', 32, 18, true, 'bottom_right', 'minimal'),
  template('Social pop', '#111827', 54, 26, true, 'top_right', 'pop'),
  template('Clean tutorial', '#ffffff', 24, 12, false, 'bottom_left', 'lower_third'),
];

/** The layout Magic Polish applies. */
export const POLISH_TEMPLATE = template('Polished product demo', '#eef1f7', 32, 18, true, 'bottom_right', 'karaoke');

export const DEFAULT_TEMPLATE_NAME = 'My brand preset';

const CAMERA_CORNERS: Readonly<Record<string, { readonly x: number; readonly y: number }>> = {
  bottom_right: { x: 0.83, y: 0.81 },
  top_right: { x: 0.83, y: 0.19 },
  bottom_left: { x: 0.17, y: 0.81 },
  top_left: { x: 0.17, y: 0.19 },
};
const FRAME_SHADOW = 0.6;
const COLOUR = /^#[0-9a-f]{6}$/i;

/**
 * The edit in a template's layout: the screen on a plain frame of its colour, with its padding,
 * corner radius and shadow; the camera moved to its corner (left where it is for a corner this
 * editor does not know).
 */
export function apply_template(state: WorkingEditState, chosen: BrandTemplate): WorkingEditState {
  const radius = Math.min(80, Math.max(0, chosen.screenRadius));
  const corner = CAMERA_CORNERS[chosen.cameraPosition];
  return {
    ...state,
    screen: { ...state.screen, cornerRadius: radius },
    frameStyle: {
      background: { kind: 'color', color: COLOUR.test(chosen.background) ? chosen.background.toLowerCase() : '#eef1f7' },
      padding: Math.min(0.25, Math.max(0, chosen.screenPadding / 1080)),
      radius,
      shadow: chosen.screenShadow ? FRAME_SHADOW : 0,
    },
    ...(state.camera !== undefined && corner !== undefined ? { camera: { ...state.camera, ...corner } } : {}),
  };
}

/** Whether the edit already has a branded layout: a frame around its screen. */
export const has_template = (state: WorkingEditState) => state.frameStyle !== undefined;

/** The caption preset a template gives the track; an unknown one leaves captions minimal. */
export const template_caption_preset = (chosen: BrandTemplate): CaptionStylePreset => read_choice(chosen.captionPreset, CAPTION_STYLE_PRESETS) ?? 'minimal';

/** The caption preset a saved template keeps of the track's: the four plain ones, boxed as minimal, any other look as karaoke. */
export function saved_caption_preset(preset: string): CaptionStylePreset {
  if (preset === 'minimal' || preset === 'karaoke' || preset === 'pop' || preset === 'lower_third') return preset;
  return preset === 'boxed' ? 'minimal' : 'karaoke';
}

/** The template "Save current as template" sends: the edit's screen corner and caption look on the standard frame. */
export function current_template(name: string, state: WorkingEditState, caption_preset: string): BrandTemplate {
  return template(name.trim(), '#eef1f7', 32, state.screen.cornerRadius, true, 'bottom_right', saved_caption_preset(caption_preset));
}

/** The templates saved on Vantorix; entries without an id or a name are left out. */
export function read_templates(reply: unknown): readonly BrandTemplate[] {
  return read_records(reply, (record) => {
    const id = text(record._id) ?? text(record.templateId);
    const name = text(record.name)?.trim() ?? '';
    if (id === null || name === '') return null;
    return {
      templateId: id,
      name,
      background: text(record.background) ?? '#eef1f7',
      screenPadding: finite_number(record.screenPadding) ?? 32,
      screenRadius: finite_number(record.screenRadius) ?? 18,
      screenShadow: record.screenShadow !== false,
      cameraPosition: text(record.cameraPosition) ?? 'bottom_right',
      captionPreset: text(record.captionPreset) ?? 'minimal',
    };
  });
}
