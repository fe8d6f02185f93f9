import { hasUnsyncedChanges, type SyncTarget } from '../common/project/sync_target';
import type { FeatureFlags } from '../desktop/app_config';
import type { LibraryItem } from './library_item';
import { PLACES } from '../common/platform_names';

export type ItemActionId =
  | 'open'
  | 'share'
  | 'copyId'
  | 'rename'
  | 'versions'
  | 'workspace'
  | 'review'
  | 'export'
  | 'update'
  | 'openOnCloud'
  | 'reveal'
  | 'trash'
  | 'annotate'
  | 'uploadShare'
  | 'copyImage'
  | 'openReview';

export interface ItemAction {
  readonly id: ItemActionId;
  readonly label: string;
  readonly enabled: boolean;
  /** A dot beside the label: there is something to send. */
  readonly dot?: boolean;
}

type Flags = Pick<FeatureFlags, 'versions' | 'agencyWorkflows' | 'reviews'>;

function action(id: ItemActionId, label: string, enabled = true, dot = false): ItemAction {
  return dot ? { id, label, enabled, dot } : { id, label, enabled };
}

/** The actions of an item's menu in their order; disabled entries stay in the list. */
export function item_actions(item: LibraryItem, link: SyncTarget | null, flags: Flags): readonly ItemAction[] {
  const reveal = action('reveal', PLACES.show_in_folder);
  const trash = action('trash', 'Move to Trash');
  switch (item.kind) {
    case 'video': {
      const { project } = item;
      const ready = project.status === 'ready';
      const actions: ItemAction[] = [action('open', 'Open', ready), action('share', 'Share…'), action('copyId', 'Copy ID'), action('rename', 'Rename')];
      if (flags.versions && ready && project.versions.length > 0) actions.push(action('versions', 'Versions'));
      if (flags.agencyWorkflows) actions.push(action('workspace', 'Add to client workspace'));
      if (flags.reviews) actions.push(action('review', 'Request a review'));
      actions.push(action('export', 'Export', ready));
      if (link !== null) {
        actions.push(action('update', 'Update on Vantorix', ready, hasUnsyncedChanges(project, link)));
        actions.push(action('openOnCloud', 'Open on Vantorix'));
      }
      return [...actions, reveal, trash];
    }
    case 'image':
      return [
        action('annotate', 'Open in the editor'),
        action('uploadShare', item.uploaded ? 'Share link and upload…' : 'Upload and share…'),
        action('copyId', 'Copy ID'),
        action('rename', 'Rename'),
        action('copyImage', 'Copy image'),
        reveal,
        trash,
      ];
    case 'sop':
      return [action('openReview', 'Open the review'), action('copyId', 'Copy ID'), reveal, trash];
  }
}

/** What "Open" does from a card's picture or title, and its label. */
export function open_label(item: LibraryItem): string {
  if (item.kind === 'image') return `Annotate ${item.title}`;
  return `Open ${item.title}`;
}

export function can_open(item: LibraryItem): boolean {
  return item.kind !== 'video' || item.project.status === 'ready';
}
