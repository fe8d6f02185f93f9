import type { OverlayGroup } from '../../edit_model/state/edit_state_types';

/** The kinds of items a timeline row holds. */
export type RowKind = 'cut' | 'zoom' | 'layout' | OverlayGroup;

export const TIMELINE_HINT_DRAG_CREATE = 'Drag on an empty track to add an item. Drag ranges to move them, or use the edge handles to resize.';
export const TIMELINE_HINT = 'Drag ranges to move them. Use the edge handles to resize.';
export const NEW_TRACK_ABOVE = 'That time was taken on the track, so the item moved to a new track above it.';
export const DROP_ZONE = 'Higher tracks show in front';
export const DROP_ZONE_ACTIVE = 'Drop here for a new track on top';

export const ROW_NAMES: Readonly<Record<RowKind, string>> = {
  cut: 'Cuts',
  zoom: 'Zoom',
  layout: 'Layout',
  text: 'Text',
  object: 'Objects',
  click: 'Clicks',
  key: 'Keys',
};

export const ITEM_LABELS: Readonly<Record<Exclude<RowKind, 'layout'>, string>> = {
  cut: 'Cut',
  zoom: 'Zoom',
  text: 'Text',
  object: 'Object',
  click: 'Click',
  key: 'Keys',
};

export const EMPTY_HINTS: Readonly<Record<Exclude<RowKind, 'layout'>, string>> = {
  cut: 'Drag to cut out a section',
  zoom: 'Drag to add a zoom',
  text: 'Drag to add text',
  object: 'Drag to add an object',
  click: 'Drag to add a click',
  key: 'Drag to add keys',
};

export const LAYOUT_HINT_DRAG = 'Camera overlay · drag to switch to Fullscreen camera';
export const LAYOUT_HINT = 'Camera overlay · switch views in the Camera tool';

const ADD_WORDS: Readonly<Record<Exclude<RowKind, 'cut'>, string>> = {
  zoom: 'a zoom',
  text: 'text',
  object: 'an object',
  click: 'a click',
  key: 'a keys overlay',
  layout: 'a Fullscreen camera layout',
};

/** What a row says it does, for assistive technology. */
export function row_description(kind: RowKind, track: { readonly name: string; readonly locked: boolean } | null): string {
  if (track?.locked === true) return `${track.name} is locked`;
  if (kind === 'cut') return 'Drag to add a cut, or click to seek';
  return `Drag to add ${ADD_WORDS[kind]}, or click to seek${track !== null ? ` on ${track.name}` : ''}`;
}

export function item_description(label: string, start: string, end: string, locked: boolean): string {
  return `${label} from ${start} to ${end}${locked ? ' (locked track)' : ''}`;
}

export const deleteTrackTitle = (name: string) => `Delete "${name}"?`;
export function deleteTrackBody(count: number): string {
  const items = count === 0 ? 'The track is empty.' : `Its ${count} item${count === 1 ? '' : 's'} will be deleted too.`;
  return `${items} You can undo this.`;
}
export const trackDeleted = (name: string) => `Deleted "${name}"`;
