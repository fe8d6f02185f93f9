import { Select } from '../../common/ui/select';
import { Segmented } from '../../common/ui/segmented';
import { Slider } from '../../common/ui/slider';
import { DEFAULT_TRANSITION_MS, transition_at_cut, transitions_at_every_cut } from '../../edit_model/overlays/transition_settings';
import { TRANSITION_TYPES, type Cut, type TransitionType, type WorkingEditState } from '../../edit_model/state/edit_state_types';
import { PanelSection } from './panel_frame';

const TYPE_LABELS: Readonly<Record<TransitionType | 'none', string>> = { none: 'None', fade: 'Fade', zoom: 'Zoom', whip: 'Whip' };
const seconds = (ms: number) => `${(ms / 1000).toFixed(2)}s`;

export interface CutTransitionsSectionProps {
  readonly editState: WorkingEditState;
  /** The cut selected on the timeline, if one is. */
  readonly cut: Cut | null;
  readonly update: (change: (state: WorkingEditState) => WorkingEditState) => void;
}

/** "Transitions at cuts": one transition for every cut, and the selected cut's own. */
export function CutTransitionsSection({ editState, cut, update }: CutTransitionsSectionProps) {
  const transitions = editState.transitions;
  const common = transitions?.type ?? 'none';
  const length = transitions?.durationMs ?? DEFAULT_TRANSITION_MS;
  const own = cut === null ? undefined : transitions?.cuts?.find((entry) => entry.cutId === cut.id);
  const ownChoice = own === undefined ? 'default' : own.type;
  const sameLabel = `Same as every cut${common === 'none' ? ' (none)' : ` (${TYPE_LABELS[common]})`}`;
  return (
    <PanelSection title="Transitions at cuts">
      <p className="-mt-1 text-xs text-fg-subtle">Drawn around every cut point in the preview and every export.</p>
      <Segmented
        label="Transition at every cut"
        options={(['none', ...TRANSITION_TYPES] as const).map((type) => ({ value: type, label: TYPE_LABELS[type] }))}
        value={common}
        onChange={(type) => update((state) => transitions_at_every_cut(state, type))}
      />
      {common !== 'none' && (
        <Slider label="Length" min={100} max={1500} step={50} value={length} shown={seconds(length)} onChange={(durationMs) => update((state) => transitions_at_every_cut(state, common, durationMs))} />
      )}
      {cut !== null && (
        <div className="flex flex-col gap-1.5">
          <span className="text-xs font-medium text-fg-muted">At this cut</span>
          <Select
            aria-label="Transition at this cut"
            options={[
              { value: 'default', label: sameLabel },
              { value: 'none', label: 'Off at this cut' },
              ...TRANSITION_TYPES.map((type) => ({ value: type, label: TYPE_LABELS[type] })),
            ]}
            value={ownChoice}
            onValueChange={(choice) => update((state) => transition_at_cut(state, cut.id, choice as TransitionType | 'none' | 'default'))}
          />
          {(ownChoice === 'default' ? common : ownChoice) !== 'none' && (
            <p className="text-xs text-fg-subtle">
              {TYPE_LABELS[(ownChoice === 'default' ? common : ownChoice) as TransitionType]}, {seconds(own?.durationMs ?? length)}, half before and half after the cut.
            </p>
          )}
        </div>
      )}
    </PanelSection>
  );
}
