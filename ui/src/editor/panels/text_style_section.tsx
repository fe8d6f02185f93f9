import { Segmented } from '../../common/ui/segmented';
import { Switch } from '../../common/ui/switch';
import { plain_text, restyled, with_phase } from '../actions/text_look';
import { PhaseControls } from './phase_controls';
import { apply_text_preset, TEXT_PRESET_LOOKS } from '../../edit_model/look/text_presets';
import { TEXT_FONTS, TEXT_PRESETS, type AnimationPhase, type TextOverlay } from '../../edit_model/state/edit_state_types';
import { FONT_LABELS } from './font_labels';
import { PanelSection } from './panel_frame';

const WEIGHTS = [400, 500, 600, 700, 800, 900] as const;

/** The style and animation of a plain (untemplated) text. */
export function TextStyleSection({ text, onChange }: { readonly text: TextOverlay; readonly onChange: (text: TextOverlay) => void }) {
  const style = text.style;
  const presetOptions = [{ value: 'plain' as const, label: 'Plain' }, ...TEXT_PRESETS.map((preset) => ({ value: preset, label: TEXT_PRESET_LOOKS[preset].label }))];
  return (
    <>
      <PanelSection title="Text style">
        <Segmented
          label="Text style"
          wrap
          options={presetOptions}
          value={style === undefined ? 'plain' : (style.preset ?? null)}
          onChange={(choice) => onChange(choice === 'plain' ? plain_text(text) : apply_text_preset(text, choice))}
        />
        <Segmented label="Font" options={TEXT_FONTS.map((font) => ({ value: font, label: FONT_LABELS[font] }))} value={style?.font ?? 'sans'} onChange={(font) => onChange(restyled(text, { font }))} />
        <Segmented
          label="Weight"
          options={WEIGHTS.map((weight) => ({ value: String(weight), label: String(weight) }))}
          value={String(style?.weight ?? 600)}
          onChange={(weight) => onChange(restyled(text, { weight: Number(weight) }))}
        />
        <Switch label="Outline" checked={(style?.outlineWidth ?? 0) > 0} onChange={(outline) => onChange(restyled(text, { outline }))} />
        <Switch label="Shadow" checked={style?.shadow === true} onChange={(shadow) => onChange(restyled(text, { shadow }))} />
      </PanelSection>
      <PanelSection title="Animation">
        <PhaseControls label="Entrance" phase={text.animation?.in} onChange={(phase) => onChange(animated(text, 'in', phase))} />
        <PhaseControls label="Exit" phase={text.animation?.out} onChange={(phase) => onChange(animated(text, 'out', phase))} />
        <p className="text-xs text-fg-subtle">The preview, the downloads and the shared video all play the same animation.</p>
      </PanelSection>
    </>
  );
}

function animated(text: TextOverlay, which: 'in' | 'out', phase: AnimationPhase | null): TextOverlay {
  const { animation: _old, ...rest } = text;
  const animation = with_phase(text.animation, which, phase);
  return animation === undefined ? rest : { ...rest, animation };
}
