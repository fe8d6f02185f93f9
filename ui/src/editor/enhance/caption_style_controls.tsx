import type { ReactNode } from 'react';
import { Segmented } from '../../common/ui/segmented';
import { Slider } from '../../common/ui/slider';
import { Switch } from '../../common/ui/switch';
import { ANIMATED_CAPTION_PRESETS, CAPTION_POSITIONS, type CaptionStyle } from '../../edit_model/look/caption_style';
import { TEXT_FONTS } from '../../edit_model/state/edit_state_types';
import { caption_look } from '../../render/captions/caption_look';
import { CAPTION_LOOK_LABELS } from '../../render/captions/caption_look_labels';
import { ColourField } from '../panels/colour_field';
import { FONT_LABELS } from '../panels/font_labels';
import { CAPTION_POSITION_LABELS, PLAIN_ANIMATIONS, restyled, with_band, with_outline_colour, with_word_by_word } from './caption_style_model';

export interface CaptionStyleControlsProps {
  readonly style: CaptionStyle;
  readonly onChange: (style: CaptionStyle) => void;
}

/** How the captions look: plain or word by word, where they sit, and whether exports carry them. */
export function CaptionStyleControls({ style, onChange }: CaptionStyleControlsProps) {
  const animated = style.animated === true;
  const change = (patch: Parameters<typeof restyled>[1]) => onChange(restyled(style, patch));
  return (
    <div className="flex flex-col gap-3" data-caption-style>
      {!animated && (
        <Labelled label="Animation">
          <Segmented label="Animation" className="grid grid-cols-2" options={PLAIN_ANIMATIONS} value={style.preset} onChange={(preset) => change({ preset })} />
        </Labelled>
      )}
      <Labelled label="Position">
        <Segmented label="Position" options={CAPTION_POSITIONS.map((position) => ({ value: position, label: CAPTION_POSITION_LABELS[position] }))} value={style.position} onChange={(position) => change({ position })} />
      </Labelled>
      <Switch label="Animated word-by-word" checked={animated} onChange={(on) => onChange(with_word_by_word(style, on))} />
      {animated && <WordByWord style={style} onChange={onChange} />}
      <Switch label="Burn captions into exports" checked={style.burnIn} onChange={(burnIn) => change({ burnIn })} />
    </div>
  );
}

function WordByWord({ style, onChange }: CaptionStyleControlsProps) {
  const look = caption_look(style);
  const change = (patch: Parameters<typeof restyled>[1]) => onChange(restyled(style, patch));
  const chosen = (ANIMATED_CAPTION_PRESETS as readonly string[]).includes(style.preset) ? CAPTION_LOOK_LABELS[style.preset as keyof typeof CAPTION_LOOK_LABELS] : null;
  return (
    <div className="flex flex-col gap-3 rounded-lg border border-line bg-surface-sunken/40 p-3">
      <Labelled label="Caption look">
        <Segmented label="Caption look" className="grid grid-cols-3" options={ANIMATED_CAPTION_PRESETS.map((preset) => ({ value: preset, label: CAPTION_LOOK_LABELS[preset].label, title: CAPTION_LOOK_LABELS[preset].description }))} value={chosen === null ? null : style.preset} onChange={(preset) => change({ preset })} />
        {chosen !== null && <p className="text-xs text-fg-subtle">{chosen.description}</p>}
      </Labelled>
      <Slider label="Lines" min={1} max={3} step={1} value={look.lines} shown={String(look.lines)} onChange={(lines) => change({ lines })} />
      <Slider label="Words per line" min={1} max={8} step={1} value={look.wordsPerLine} shown={String(look.wordsPerLine)} onChange={(wordsPerLine) => change({ wordsPerLine })} />
      <Labelled label="Font">
        <Segmented label="Font" wrap options={TEXT_FONTS.map((font) => ({ value: font, label: FONT_LABELS[font] }))} value={look.font} onChange={(font) => change({ font })} />
      </Labelled>
      <Slider label="Size" min={0.5} max={2} step={0.05} value={look.fontScale} shown={`${look.fontScale.toFixed(2)}×`} onChange={(fontScale) => change({ fontScale: Math.round(fontScale * 20) / 20 })} />
      <ColourField label="Words" value={style.textColor} onChange={(textColor) => change({ textColor })} />
      <ColourField label="Highlight" value={style.highlightColor} onChange={(highlightColor) => change({ highlightColor })} />
      <ColourField label="Outline" value={style.outlineColor ?? 'transparent'} onChange={(colour) => onChange(with_outline_colour(style, colour))} />
      <Switch label="Band behind the words" checked={style.backgroundColor !== 'transparent'} onChange={(on) => onChange(with_band(style, on))} />
      <Switch label="Shadow" checked={style.shadow === true} onChange={(shadow) => change({ shadow })} />
      <Switch label="Keep inside the safe area (9:16, 1:1, 4:5)" checked={style.safeArea !== false} onChange={(safeArea) => change({ safeArea })} />
      <p className="text-xs text-fg-subtle">Words and timings come from the transcript; edit them in the caption list above or in the Transcript tool.</p>
    </div>
  );
}

function Labelled({ label, children }: { readonly label: string; readonly children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1.5">
      <span className="text-xs font-medium text-fg-muted">{label}</span>
      {children}
    </div>
  );
}
