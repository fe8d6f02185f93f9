import { is_record } from '../../edit_model/state/edit_values';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import { range_text, read_fraction, read_item_id, read_number, read_range, short_number } from './edit_arguments';
import { McpEditError } from './edit_error';
import type { EditOperation } from './edit_operation';
import { remove_by_id } from './cut_operations';

type Zoom = ZoomEffect;

function zooms_of(list: readonly unknown[]): Zoom[] {
  return list.filter((entry): entry is Zoom => is_record(entry) && typeof entry.id === 'string');
}

const upsert_zoom: EditOperation = (edit, input, context) => {
  const wanted = read_item_id(input);
  const zooms = zooms_of(edit.zoomEffects);
  const existing = wanted !== undefined ? zooms.find((zoom) => zoom.id === wanted) : undefined;
  const range = read_range(input, context.durationMs, existing);
  const zoom: Zoom = {
    id: wanted ?? context.makeId('zoom'),
    ...range,
    x: read_fraction(input, 'x') ?? existing?.x ?? 0.5,
    y: read_fraction(input, 'y') ?? existing?.y ?? 0.5,
    scale: read_number(input, 'scale', { min: 1.2, max: 3 }) ?? existing?.scale ?? 2,
  };
  // Entries of other shapes stay where they are: the list is kept as it was stored.
  const index = edit.zoomEffects.findIndex((entry) => is_record(entry) && entry.id === zoom.id);
  const zoomEffects = index < 0 ? [...edit.zoomEffects, zoom] : edit.zoomEffects.map((entry, at) => (at === index ? zoom : entry));
  const verb = existing !== undefined ? 'Updated' : 'Added';
  return {
    project: { ...edit, zoomEffects },
    summary: `${verb} ${short_number(zoom.scale)}× zoom at (${short_number(zoom.x)}, ${short_number(zoom.y)}) ${range_text(range)}`,
    id: zoom.id,
  };
};

const remove_zoom: EditOperation = (edit, input) => {
  const id = read_item_id(input);
  if (id === undefined) throw new McpEditError('id is required');
  remove_by_id(zooms_of(edit.zoomEffects), id, 'zoom');
  return { project: { ...edit, zoomEffects: edit.zoomEffects.filter((entry) => !(is_record(entry) && entry.id === id)) }, summary: `Removed zoom ${id}` };
};

export const ZOOM_OPERATIONS = { upsert_zoom, remove_zoom } as const;
