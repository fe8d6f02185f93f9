import { stored_array } from '../../common/json_text';
import type { FrameStyle } from '../state/edit_state_types';
import { normalize_frame_style } from '../state/edit_settings_normalize';
import { is_record } from '../state/edit_values';

/** A frame style the user saved under a name, kept in the browser for every video. */
export interface FramePreset {
  readonly id: string;
  readonly label: string;
  /** Never an image background: images stay with their video. */
  readonly style: FrameStyle;
  readonly createdAt: number;
}

export const FRAME_PRESETS_KEY = 'vantorix-frame-style-presets';
export const MAX_FRAME_PRESETS = 24;
export const MAX_PRESET_LABEL = 40;
const MAX_PRESET_ID = 80;

export const NAME_PRESET_FIRST = 'Name the preset first';
export const PRESET_SAVED = 'Preset saved';
export const PRESET_SAVED_WITHOUT_IMAGE = 'Preset saved. Uploaded images stay with their video, so it keeps the background color.';
export const PRESETS_REFUSED = 'This browser is not letting the editor save presets';

/**
 * The stored presets, read leniently: entries without an id, a label or a valid style, image
 * styles and repeated ids are skipped; anything unreadable reads as no presets.
 */
export function read_frame_presets(text: string | null): FramePreset[] {
  const value = stored_array(text);
  const seen = new Set<string>();
  const presets: FramePreset[] = [];
  for (const entry of value) {
    if (presets.length === MAX_FRAME_PRESETS) break;
    if (!is_record(entry) || typeof entry.id !== 'string' || typeof entry.label !== 'string') continue;
    const id = entry.id;
    const label = entry.label.trim();
    if (id === '' || id.length > MAX_PRESET_ID || seen.has(id) || label === '' || label.length > MAX_PRESET_LABEL) continue;
    if (is_record(entry.style) && is_record(entry.style.background) && entry.style.background.kind === 'image') continue;
    const style = normalize_frame_style(entry.style);
    if (style === undefined) continue;
    seen.add(id);
    const createdAt = typeof entry.createdAt === 'number' && Number.isFinite(entry.createdAt) ? entry.createdAt : 0;
    presets.push({ id, label, style, createdAt });
  }
  return presets;
}

export type PresetSave = { readonly ok: true; readonly presets: FramePreset[]; readonly message: string } | { readonly ok: false; readonly message: string };

/**
 * The list with `style` saved as `name` at the front: a preset of the same name in any case is
 * replaced, the oldest beyond 24 drop out, and an image background keeps only its colour.
 */
export function save_frame_preset(presets: readonly FramePreset[], name: string, style: FrameStyle, now: number, id: string): PresetSave {
  const label = name.trim().slice(0, MAX_PRESET_LABEL).trim();
  if (label === '') return { ok: false, message: NAME_PRESET_FIRST };
  const image = style.background.kind === 'image';
  const stored: FrameStyle = style.background.kind === 'image' ? { ...style, background: { kind: 'color', color: style.background.color } } : style;
  const others = presets.filter((preset) => preset.label.toLowerCase() !== label.toLowerCase());
  return {
    ok: true,
    presets: [{ id, label, style: stored, createdAt: now }, ...others].slice(0, MAX_FRAME_PRESETS),
    message: image ? PRESET_SAVED_WITHOUT_IMAGE : PRESET_SAVED,
  };
}

export function frame_presets_text(presets: readonly FramePreset[]): string {
  return JSON.stringify(presets);
}
