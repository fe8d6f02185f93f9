import type { MediaRecord } from '../../render/media/media_source_types';
import type { OverlayObject } from '../../edit_model/state/edit_state_types';

const address = (value: unknown) => (typeof value === 'string' && value !== '' ? value : undefined);

function media_record(value: unknown): MediaRecord | null {
  if (typeof value === 'string') return address(value) !== undefined ? { original: value } : null;
  if (typeof value !== 'object' || value === null) return null;
  const fields = value as Record<string, unknown>;
  const record = { original: address(fields.original) ?? address(fields.url), mp4: address(fields.mp4), proxy: address(fields.proxy) };
  return record.original !== undefined || record.mp4 !== undefined || record.proxy !== undefined ? record : null;
}

/**
 * The addresses of media overlays by media id, from the library's answer: an object keyed by
 * media id (an address, or its original, MP4 and proxy files), or a list of entries naming their
 * `mediaId`. Entries without an address are left out.
 */
export function read_media_records(answer: unknown): Map<string, MediaRecord> {
  const records = new Map<string, MediaRecord>();
  if (Array.isArray(answer)) {
    for (const entry of answer) {
      if (typeof entry !== 'object' || entry === null) continue;
      const id = address((entry as Record<string, unknown>).mediaId) ?? address((entry as Record<string, unknown>).id);
      const record = media_record(entry);
      if (id !== undefined && record !== null) records.set(id, record);
    }
  } else if (typeof answer === 'object' && answer !== null) {
    for (const [id, value] of Object.entries(answer)) {
      const record = media_record(value);
      if (record !== null) records.set(id, record);
    }
  }
  return records;
}

/**
 * What the preview's media sources are opened from, as a key: each shown overlay's id, kind and
 * media with that media's addresses. Timing, place and look are left out: they are read at every
 * frame and change nothing that is opened.
 */
export function media_sources_key(objects: readonly OverlayObject[], records: ReadonlyMap<string, MediaRecord>): string {
  return JSON.stringify(objects.map((object) => [object.id, object.kind, object.mediaId, object.muted === true, records.get(object.mediaId ?? '') ?? null]));
}
