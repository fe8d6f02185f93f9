import type { MediaKind } from '../../common/media/media_kinds';
import type { MediaItem } from './media_item';

export type MediaMenuEntry = 'open' | 'giphy' | 'rename' | 'shareWithOrg' | 'makeOnlyMe' | 'replace' | 'delete';

/** The menu of one card: what the item and the caller's rights allow. */
export function media_menu(item: MediaItem, itemVisibility: boolean): MediaMenuEntry[] {
  const entries: MediaMenuEntry[] = [];
  if (item.url !== null) entries.push('open');
  if (item.giphyPageUrl !== null) entries.push('giphy');
  if (!item.canEdit) return entries;
  entries.push('rename');
  if (itemVisibility && item.audience !== null) entries.push(item.audience === 'org' ? 'makeOnlyMe' : 'shareWithOrg');
  if (item.usedIn > 0) entries.push('replace');
  entries.push('delete');
  return entries;
}

/** What may take an item's place everywhere: sounds for a sound, pictures, GIFs and clips otherwise. */
export function replacement_kinds(kind: MediaKind): readonly MediaKind[] {
  return kind === 'audio' ? ['audio'] : ['picture', 'gif', 'video'];
}

const projects = (count: number) => `${count} ${count === 1 ? 'project' : 'projects'}`;

/** "Replaced in 2 projects; 1 you can't edit kept it." */
export function replaced_text(answer: unknown): string {
  const record = typeof answer === 'object' && answer !== null ? (answer as Record<string, unknown>) : {};
  const replaced = Array.isArray(record.videoIds) ? record.videoIds.length : 0;
  const skipped = typeof record.skipped === 'number' && record.skipped > 0 ? record.skipped : Array.isArray(record.skipped) ? record.skipped.length : 0;
  return `Replaced in ${projects(replaced)}${skipped > 0 ? `; ${skipped} you can't edit kept it` : ''}.`;
}

/** Why an item in use cannot be deleted yet. */
export function still_in_use_text(usedIn: number): string {
  const those = usedIn === 1 ? 'that project' : 'those projects';
  return `Used in ${projects(usedIn)}. Remove it from ${those}, or replace it everywhere with another item, then delete it.`;
}

/** The arguments of the shelf's list: the kind filter, the in-use filter and the trimmed search. */
export function shelf_list_args(kind: MediaKind | 'any', inUse: boolean, search: string): Record<string, unknown> {
  const trimmed = search.trim();
  return { ...(kind === 'any' ? {} : { kinds: [kind] }), view: inUse ? 'inUse' : 'all', ...(trimmed === '' ? {} : { search: trimmed }) };
}
