import { camera_view_label } from '../../render/camera_view_label';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { OverlayTrackView } from '../../edit_model/tracks/overlay_tracks';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import type { Selection } from '../shell/editor_document';
import type { LaneItem } from './lane_item';
import { ITEM_LABELS, type RowKind } from './timeline_texts';

const selected = (selection: Selection | null, kind: RowKind, id: string) => selection?.kind === kind && selection.id === id;

/** The blocks of a fixed row, labelled "{Kind} {n}" in list order. */
export function fixed_row_items(kind: Exclude<RowKind, 'layout'>, state: WorkingEditState, zooms: readonly ZoomEffect[], selection: Selection | null): LaneItem[] {
  const list =
    kind === 'cut' ? state.cuts
    : kind === 'zoom' ? zooms
    : kind === 'text' ? state.textOverlays
    : kind === 'object' ? state.objects
    : kind === 'click' ? state.interactions.clicks
    : state.interactions.keys;
  return list.map((item, index) => ({
    kind,
    id: item.id,
    startMs: item.startMs,
    endMs: item.endMs,
    label: `${ITEM_LABELS[kind]} ${index + 1}`,
    locked: false,
    selected: selected(selection, kind, item.id),
  }));
}

export function layout_items(state: WorkingEditState, selection: Selection | null): LaneItem[] {
  return (state.layoutSegments ?? []).map((segment) => ({
    kind: 'layout',
    id: segment.id,
    startMs: segment.startMs,
    endMs: segment.endMs,
    label: camera_view_label(segment.view),
    locked: false,
    selected: selected(selection, 'layout', segment.id),
  }));
}

export function overlay_lane_items(track: OverlayTrackView, selection: Selection | null): LaneItem[] {
  return track.items.map((item) => ({
    kind: item.group,
    id: item.id,
    startMs: item.startMs,
    endMs: item.endMs,
    label: item.label,
    locked: track.locked,
    selected: selected(selection, item.group, item.id),
  }));
}
