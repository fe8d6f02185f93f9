import type { TimeRange } from '../../edit_model/state/edit_state_types';
import type { RowKind } from './timeline_texts';

/** One block on a timeline lane. */
export interface LaneItem extends TimeRange {
  readonly kind: RowKind;
  readonly id: string;
  readonly label: string;
  readonly locked: boolean;
  readonly selected: boolean;
}

/** A drop of an Insert tile on a lane: its kind and the dropped time. */
export interface LaneDrop {
  readonly tile: string;
  readonly timeMs: number;
}

export const TRACK_COLOURS: Readonly<Record<RowKind, string>> = {
  cut: 'bg-track-cut/85 ring-track-cut',
  zoom: 'bg-track-zoom/85 ring-track-zoom',
  layout: 'bg-track-layout/85 ring-track-layout',
  text: 'bg-track-text/85 ring-track-text',
  object: 'bg-track-object/85 ring-track-object',
  click: 'bg-track-click/85 ring-track-click',
  key: 'bg-track-key/85 ring-track-key',
};
