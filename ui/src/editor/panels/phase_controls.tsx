import { Segmented } from '../../common/ui/segmented';
import { Slider } from '../../common/ui/slider';
import { ANIMATION_TYPES, SLIDE_DIRECTIONS, type AnimationPhase, type AnimationType } from '../../edit_model/state/edit_state_types';
import { phase_ms, phase_of } from '../actions/text_look';

const TYPE_LABELS: Record<AnimationType | 'none', string> = { none: 'None', fade: 'Fade', slide: 'Slide', pop: 'Pop', typewriter: 'Typewriter' };
const DIRECTION_LABELS = { up: 'Up', down: 'Down', left: 'Left', right: 'Right' } as const;

/** One animation phase (entrance or exit): its type, a slide's direction and its length. */
export function PhaseControls({
  label,
  phase,
  onChange,
  types = ['none', ...ANIMATION_TYPES],
}: {
  readonly label: string;
  readonly phase: AnimationPhase | undefined;
  readonly onChange: (phase: AnimationPhase | null) => void;
  /** The choices offered; media has no typewriter. */
  readonly types?: readonly (AnimationType | 'none')[];
}) {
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
