import type { MediaHost } from '../hosts/cloud_hosts';
import { is_record } from '../../edit_model/state/edit_values';
import type { OverlayMediaInfo } from './edit_operation';

const LOOKUP = { kinds: ['picture', 'gif', 'video'], view: 'all', limit: 500 } as const;
const KINDS = ['picture', 'gif', 'video', 'audio'] as const;

function measure(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : null;
}

function entries_of(value: unknown): readonly unknown[] {
  if (Array.isArray(value)) return value;
  return is_record(value) && Array.isArray(value.items) ? value.items : [];
}

/**
 * The library's media that a call names, read once with one list call; none when there is
 * nothing to look up, the app is not signed in, the site has no media shelf or anything fails.
 */
export async function look_up_overlay_media(media: MediaHost | null, ids: readonly string[]): Promise<Map<string, OverlayMediaInfo> | undefined> {
  if (media === null || ids.length === 0) return undefined;
  try {
    if (!(await media.signedIn()) || !(await media.siteHasMedia())) return undefined;
    const reply = await media.call('list', LOOKUP);
    if (!is_record(reply) || reply.ok !== true) return undefined;
    const wanted = new Set(ids);
    const found = new Map<string, OverlayMediaInfo>();
    for (const entry of entries_of(reply.value)) {
      if (!is_record(entry) || typeof entry._id !== 'string' || !wanted.has(entry._id)) continue;
      const kind = KINDS.find((candidate) => candidate === entry.kind);
      if (kind === undefined) continue;
      found.set(entry._id, {
        name: typeof entry.name === 'string' && entry.name.trim() !== '' ? entry.name.trim() : 'Untitled',
        kind,
        width: measure(entry.width),
        height: measure(entry.height),
        durationMs: measure(entry.durationMs),
      });
    }
    return found;
  } catch {
    // The lookup is a help, not a step of the edit: without it media operations say to sign in.
    return undefined;
  }
}
