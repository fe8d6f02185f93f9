import { Film, RotateCcw } from 'lucide-react';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { Button } from '../../common/ui/button';
import { DeleteButton } from './panel_buttons';
import { PanelFrame, PanelSection } from './panel_frame';
import { type PanelProps, replace_item, selected_item } from './panel_props';
import { TimeFields } from './time_fields';
import { CutTransitionsSection } from './cut_transitions_section';

/** "Trim & cut": the trim's ends, and the selected cut's. */
export function CutPanel({
  document,
  durationMs,
  selection,
  update,
  select,
  onCreateClip,
  transitions,
}: PanelProps & { readonly onCreateClip: (range: TimeRange) => void; readonly transitions: boolean }) {
  const { trim, cuts } = document.editState;
  const cut = selected_item(cuts, selection, 'cut');
  return (
    <PanelFrame title="Trim & cut" description="Trim the ends, or drag on the Cuts row to remove a stretch in the middle.">
      <PanelSection title="Trim">
        <TimeFields range={trim} durationMs={durationMs} onChange={(range) => update((state) => ({ ...state, trim: range }))} />
        <div className="flex gap-2">
          <Button size="sm" onClick={() => update((state) => ({ ...state, trim: { startMs: 0, endMs: durationMs } }))}>
            <RotateCcw />
            Reset trim
          </Button>
          <Button size="sm" onClick={() => onCreateClip(cut ?? trim)}>
            <Film />
            Create clip…
          </Button>
        </div>
      </PanelSection>
      <PanelSection title="Selected cut">
        {cut === null ? (
          <p className="text-sm text-fg-subtle">No middle cut selected.</p>
        ) : (
          <>
            <TimeFields range={cut} durationMs={durationMs} onChange={(range) => update((state) => ({ ...state, cuts: replace_item(state.cuts, cut.id, range) }))} />
            <DeleteButton label="Remove cut" select={select} onDelete={() => update((state) => ({ ...state, cuts: state.cuts.filter((entry) => entry.id !== cut.id) }))} />
          </>
        )}
      </PanelSection>
      {transitions && <CutTransitionsSection editState={document.editState} cut={cut} update={update} />}
    </PanelFrame>
  );
}
