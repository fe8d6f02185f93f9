// Social formats: a vertical or square cut of an edit, with its texts kept clear of the
// platforms' controls, a title look, an optional hook title and animated captions.
import type { OutputAspect, TextOverlay, WorkingEditState } from '../state/edit_state_types';
import { cut_code_points, read_choice } from '../state/edit_values';
import { AGENT_PLACEMENT, place_item, TrackOpError } from '../tracks/overlay_tracks';
import { ANIMATED_CAPTION_PRESETS, normalize_caption_style, type AnimatedCaptionPreset, type CaptionStyle } from './caption_style';
import { keep_in_safe_area } from './output_aspect';
import { with_text_look } from './text_looks';

export const FORMAT_PRESET_IDS = ['reel', 'short', 'tiktok', 'square'] as const;
export type FormatPresetId = (typeof FORMAT_PRESET_IDS)[number];

export interface FormatPreset {
  readonly id: FormatPresetId;
  readonly action: string;
  readonly label: string;
  readonly description: string;
  readonly aspect: OutputAspect;
  readonly versionName: string;
  readonly captions: AnimatedCaptionPreset;
}

export const FORMAT_PRESETS: Readonly<Record<FormatPresetId, FormatPreset>> = {
  reel: { id: 'reel', action: 'Make a Reel', label: 'Reel', description: 'Instagram Reels, 9:16', aspect: '9:16', versionName: 'Reel', captions: 'highlight' },
  short: { id: 'short', action: 'Make a Short', label: 'Short', description: 'YouTube Shorts, 9:16', aspect: '9:16', versionName: 'Short', captions: 'pop' },
  tiktok: { id: 'tiktok', action: 'Make a TikTok', label: 'TikTok', description: 'TikTok, 9:16', aspect: '9:16', versionName: 'TikTok', captions: 'bounce' },
  square: { id: 'square', action: 'Make a Square post', label: 'Square post', description: 'Feeds, 1:1', aspect: '1:1', versionName: 'Square post', captions: 'boxed' },
};

const HOOK_TITLE_CHARS = 120;
const HOOK_SPAN_MS = 3000;
const MIN_HOOK_MS = 500;

/** Whether a text item is a title card or lower third: those keep their theme's look. */
export function is_title_card(item: TextOverlay): boolean {
  return item.template !== undefined;
}

/** Every text item but title cards in its look (the title look when it has no style), inside the safe area. */
function restyled_texts(state: WorkingEditState, aspect: OutputAspect): TextOverlay[] {
  return state.textOverlays.map((item) => {
    if (is_title_card(item)) return item;
    const styled = item.style === undefined ? with_text_look(item, 'title') : item;
    return keep_in_safe_area(styled, aspect);
  });
}

function with_hook_title(state: WorkingEditState, title: string, aspect: OutputAspect, make_id: (prefix: string) => string): WorkingEditState {
  const startMs = state.trim.startMs;
  const endMs = Math.min(state.trim.endMs, startMs + HOOK_SPAN_MS);
  if (endMs - startMs < MIN_HOOK_MS) return state;
  const hook: TextOverlay = keep_in_safe_area(
    with_text_look(
      {
        id: make_id('title'),
        startMs,
        endMs,
        text: title,
        x: 0.5,
        y: 0.24,
        fontSize: 0,
        color: '',
        background: '',
        animation: { in: { type: 'pop', durationMs: 350 }, out: { type: 'fade', durationMs: 400 } },
      },
      'title',
    ),
    aspect,
  );
  const added = { ...state, textOverlays: [...state.textOverlays, hook] };
  const rules = { ...AGENT_PLACEMENT, newTrackId: () => make_id('overlay') };
  const placed = place_item(added, { group: 'text', id: hook.id }, hook, 'topmost-free', rules);
  if (placed instanceof TrackOpError) throw placed;
  return placed;
}

/** The captions of a social format: animated and burnt in, over the video's own style. */
export function format_caption_style(preset: AnimatedCaptionPreset, video_style: unknown): CaptionStyle {
  const old = video_style !== null && video_style !== undefined ? normalize_caption_style(video_style) : null;
  const animated = old?.animated === true;
  const kept = <K extends keyof CaptionStyle>(key: K, fallback: CaptionStyle[K]) => (animated && old?.[key] !== undefined ? old[key] : fallback);
  const outlined = animated && old?.outlineColor !== undefined;
  return normalize_caption_style({
    ...old,
    preset,
    burnIn: true,
    animated: true,
    position: old?.position ?? 'bottom',
    textColor: old?.textColor ?? '#ffffff',
    lines: old?.lines ?? 2,
    wordsPerLine: old?.wordsPerLine ?? 3,
    font: old?.font ?? 'sans',
    weight: old?.weight ?? 800,
    highlightColor: kept('highlightColor', preset === 'karaoke' ? '#22d3ee' : '#facc15'),
    backgroundColor: kept('backgroundColor', 'transparent'),
    fontScale: kept('fontScale', 1),
    outlineColor: outlined ? old?.outlineColor : '#0f172a',
    outlineWidth: outlined ? old?.outlineWidth : 3,
    shadow: kept('shadow', true),
    safeArea: old?.safeArea === false ? false : undefined,
  });
}

export interface FormatResult {
  readonly editState: WorkingEditState;
  readonly captionStyle: CaptionStyle;
  readonly name: string;
}

/**
 * A social format of an edit: the format's frame filled, texts restyled inside its safe area,
 * the title look, a hook title over the first three seconds when one is given and the edit is
 * long enough, and animated captions in the chosen preset (else the format's). The result is not
 * normalised. Fails with a TrackOpError when the hook title finds no room and no track can be added.
 */
export function format_transform(
  state: WorkingEditState,
  preset_id: FormatPresetId,
  caption_preset: string | null,
  hook_title: string | null,
  video_caption_style: unknown,
  make_id: (prefix: string) => string,
): FormatResult {
  const preset = FORMAT_PRESETS[preset_id];
  const captions = read_choice<AnimatedCaptionPreset>(caption_preset, ANIMATED_CAPTION_PRESETS) ?? preset.captions;
  const { outputFit: _fit, ...rest } = state;
  let next: WorkingEditState = {
    ...rest,
    outputAspect: preset.aspect,
    textOverlays: restyled_texts(state, preset.aspect),
    look: { ...state.look, titleLook: 'title' },
  };
  const title = hook_title !== null ? cut_code_points(hook_title.trim(), HOOK_TITLE_CHARS).trim() : '';
  if (title !== '') next = with_hook_title(next, title, preset.aspect, make_id);
  return { editState: next, captionStyle: format_caption_style(captions, video_caption_style), name: preset.versionName };
}
