import { Columns2, Monitor, PictureInPicture2, ScanFace, Undo2, Video } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '../../common/ui/button';
import { camera_view_label } from '../../render/camera_view_label';
import { CHOSEN_VIEWS, choose_layout_view, segment_at, type ChosenView } from '../actions/layout_choice';
import { playhead_bounds } from '../actions/new_items';
import { range_at_playhead } from '../../edit_model/overlays/playhead_range';
import { MIN_ITEM_MS } from '../timeline/timeline_geometry';
import { clock_text } from '../preview/time_text';
import { PanelSection } from './panel_frame';
import { replace_item, selected_item, type PanelProps } from './panel_props';
import type { CutoutStatus } from '../preview/use_cutout_renderer';
import { TimeFields } from './time_fields';

const VIEW_ICONS: Record<ChosenView, ReactNode> = {
  both: <PictureInPicture2 />,
  cutout: <ScanFace />,
  camera: <Video />,
  split: <Columns2 />,
  screen: <Monitor />,
};

export const CUTOUT_UNAVAILABLE = 'Background removal could not load in this browser, so this part plays and exports as Camera overlay.';
const CUTOUT_LOADING = 'Loading background removal… ';
const CUTOUT_ON_DEVICE = "The background is removed on this device; video never leaves the browser. The Size slider sets how large the presenter stands, and the bubble's side sets where.";

/** What the panel says of the cut-out while `cutout` is the current view. */
export function cutout_note(status: CutoutStatus): string {
  if (status === 'unavailable') return CUTOUT_UNAVAILABLE;
  return status === 'loading' || status === 'idle' ? CUTOUT_LOADING + CUTOUT_ON_DEVICE : CUTOUT_ON_DEVICE;
}

/** "Layout from {playhead}": the camera's view from the playhead on, and the selected segment's times. */
export function CameraLayoutsSection({
  document,
  durationMs,
  selection,
  update,
  select,
  playheadMs,
  cutoutOffered,
  cutoutStatus,
}: PanelProps & { readonly cutoutOffered: boolean; readonly cutoutStatus: CutoutStatus }) {
  const segments = document.editState.layoutSegments ?? [];
  const playhead = playheadMs();
  const current: ChosenView = segment_at(segments, Math.round(playhead))?.view ?? 'both';
  const views = CHOSEN_VIEWS.filter((view) => view !== 'cutout' || cutoutOffered || current === 'cutout');
  const selected = selected_item(segments, selection, 'layout');
  const choose = (view: ChosenView) => {
    let selectedId: string | null = null;
    update((state) => {
      const from = range_at_playhead(playheadMs(), 0, MIN_ITEM_MS, playhead_bounds(state, durationMs)).startMs;
      const choice = choose_layout_view(state.layoutSegments ?? [], from, durationMs, view);
      selectedId = choice.selectedId;
      return { ...state, layoutSegments: [...choice.segments] };
    });
    select(selectedId === null ? null : { kind: 'layout', id: selectedId });
  };
  return (
    <PanelSection title={`Layout from ${clock_text(playhead, true)}`}>
      <div role="radiogroup" aria-label="Camera layout" className="flex flex-col gap-1.5">
        {views.map((view) => (
          <Button key={view} size="sm" role="radio" aria-checked={view === current} variant={view === current ? 'primary' : 'outline'} className="justify-start" onClick={() => choose(view)}>
            {VIEW_ICONS[view]}
            {camera_view_label(view)}
          </Button>
        ))}
      </div>
      {current === 'cutout' && <p className="text-xs text-fg-subtle">{cutout_note(cutoutStatus)}</p>}
      {selected !== null && (
        <div className="flex flex-col gap-2.5 rounded-md bg-surface-sunken p-3" data-layout-segment={selected.id}>
          <p className="text-sm font-medium text-fg">{camera_view_label(selected.view)}</p>
          <TimeFields
            range={selected}
            durationMs={durationMs}
            onChange={(range) => update((state) => ({ ...state, layoutSegments: replace_item(state.layoutSegments ?? [], selected.id, range) }))}
          />
          <Button
            size="sm"
            onClick={() => {
              update((state) => ({ ...state, layoutSegments: (state.layoutSegments ?? []).filter((segment) => segment.id !== selected.id) }));
              select(null);
            }}
          >
            <Undo2 />
            Back to Camera overlay
          </Button>
        </div>
      )}
    </PanelSection>
  );
}
