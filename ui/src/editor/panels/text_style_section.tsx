import { Segmented } from '../../common/ui/segmented';
import { Slider } from '../../common/ui/slider';
import { Switch } from '../../common/ui/switch';
import { phase_ms, phase_of, plain_text, restyled, with_phase } from '../actions/text_look';
import { apply_text_preset, TEXT_PRESET_LOOKS } from '../../edit_model/look/text_presets';
import { ANIMATION_TYPES, SLIDE_DIRECTIONS, TEXT_FONTS, TEXT_PRESETS, type AnimationPhase, type AnimationType, type TextOverlay } from '../../edit_model/state/edit_state_types';
import { PanelSection } from './panel_frame';

const FONT_LABELS = { sans: 'Sans', serif: 'Serif', mono: 'Mono', rounded: 'Rounded' } as const;
const WEIGHTS = [400, 500, 600, 700, 800, 900] as const;
const TYPE_LABELS: Record<AnimationType | 'none', string> = { none: 'None', fade: 'Fade', slide: 'Slide', pop: 'Pop', typewriter: 'Typewriter' };
const DIRECTION_LABELS = { up: 'Up', down: 'Down', left: 'Left', right: 'Right' } as const;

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

function PhaseControls({ label, phase, onChange }: { readonly label: string; readonly phase: AnimationPhase | undefined; readonly onChange: (phase: AnimationPhase | null) => void }) {
  const types = ['none', ...ANIMATION_TYPES] as const;
  return (
    <div className="flex flex-col gap-2" data-animation-phase={label}>
      <span className="text-xs font-medium text-fg-muted">{label}</span>
      <Segmented
        label={label}
        wrap
        options={types.map((type) => ({ value: type, label: TYPE_LABELS[type] }))}
        value={phase?.type ?? 'none'}
        onChange={(type) => onChange(type === 'none' ? null : phase_of(type, phase))}
      />
      {phase?.type === 'slide' && (
        <Segmented
          label={`${label} direction`}
          options={SLIDE_DIRECTIONS.map((direction) => ({ value: direction, label: DIRECTION_LABELS[direction] }))}
          value={phase.direction ?? 'up'}
          onChange={(direction) => onChange({ ...phase, direction })}
        />
      )}
      {phase !== undefined && (
        <Slider
          label={`${label} duration`}
          min={0.1}
          max={5}
          step={0.1}
          value={phase.durationMs / 1000}
          shown={`${(phase.durationMs / 1000).toFixed(1)} s`}
          onChange={(seconds) => onChange({ ...phase, durationMs: phase_ms(seconds) })}
        />
      )}
    </div>
  );
}
