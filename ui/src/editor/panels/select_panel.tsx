import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import { clock_text } from '../preview/time_text';
import { PanelFrame, PanelSection, StatRow } from './panel_frame';

export interface SelectPanelProps {
  readonly editState: WorkingEditState;
  readonly zoomEffects: readonly ZoomEffect[];
  readonly map: EditTimelineMap;
  readonly children?: React.ReactNode;
}

/** What the edit holds, with the title templates under it. */
export function SelectPanel({ editState, zoomEffects, map, children }: SelectPanelProps) {
  const removed = editState.cuts.length + (editState.trim.startMs > 0 ? 1 : 0) + (editState.trim.endMs < map.sourceDurationMs ? 1 : 0);
  return (
    <PanelFrame title="Edit your recording" description="Select an item on the timeline or in the preview to change it.">
      <PanelSection>
        <StatRow label="Final duration" value={clock_text(map.durationMs, true)} />
        <StatRow label="Source duration" value={clock_text(map.sourceDurationMs, true)} />
        <StatRow label="Removed ranges" value={removed} />
        <StatRow label="Timed text" value={editState.textOverlays.length} />
        <StatRow label="Zoom effects" value={zoomEffects.length} />
      </PanelSection>
      {children}
    </PanelFrame>
  );
}
