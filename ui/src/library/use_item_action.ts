import { type AgentIdTarget, agent_id_text, copy_agent_id, copy_through_field } from '../common/agent_id';
import { backend_ready, useCloud } from '../common/cloud/cloud_context';
import type { SharingKind } from '../common/cloud/item_sharing';
import { AGENT_ID_TOASTS } from '../common/copy_id_button';
import { error_text } from '../common/error_text';
import { hasUnsyncedChanges, type SyncTarget, syncBlocker } from '../common/project/sync_target';
import { toast } from '../common/ui/toast';
import { useNavigate } from '../desktop/router/router_context';
import { useWindowServices } from '../desktop/window_context';
import type { ItemActionId } from './item_actions';
import type { LibraryItem } from './library_item';
import { trash_text } from './library_texts';
import type { RenameTarget } from './rename_dialog';
import type { SharePurpose } from './share_first_dialog';
import type { TrashTarget } from './trash_dialog';

/** A cloud item whose sharing the dialog changes. */
export interface SharingTarget {
  readonly kind: SharingKind;
  readonly id: string;
}

/** A cloud video sent for review, titled as the library shows it. */
export interface ReviewTarget {
  readonly videoId: string;
  readonly title: string;
}

/** The dialogs an item's action may open, drawn by the library screen. */
export interface ItemDialogs {
  readonly rename: (target: RenameTarget) => void;
  readonly trash: (target: TrashTarget) => void;
  readonly shareFirst: (item: Extract<LibraryItem, { kind: 'video' }>, purpose: SharePurpose) => void;
  /** Opens the sharing dialog of a cloud item; absent where the window gives no such dialog. */
  readonly share: ((target: SharingTarget) => void) | null;
  /** Opens "Request a review" of a cloud video; absent where the window gives no such dialog. */
  readonly review: ((target: ReviewTarget) => void) | null;
  readonly showScreenshotsTab: () => void;
}

export function agent_id_target(item: LibraryItem, link: SyncTarget | null): AgentIdTarget {
  switch (item.kind) {
    case 'video':
      return link !== null ? { kind: 'video', id: link.videoId, local: false } : { kind: 'video', id: item.project.id, local: true };
    case 'image':
      return { kind: 'screenshot', id: item.screenshot.fileName, local: !item.uploaded };
    case 'sop':
      return { kind: 'guide', id: item.draft.id, local: true };
  }
}

/** Runs the actions of the items' menus and of opening an item. */
export function useItemAction(dialogs: ItemDialogs) {
  const { desktop_api } = useWindowServices();
  const navigate = useNavigate();
  const cloud = useCloud();
  const signedIn = backend_ready(cloud);
  // Revealing and opening addresses fail silently: there is nothing the user could do about it.
  const quietly = (call: Promise<unknown>) => void call.catch(() => undefined);
  const failLoudly = (call: Promise<unknown>, fallback?: string) => void call.catch((error: unknown) => toast.error(error_text(error, fallback)));

  const open = (item: LibraryItem) => {
    switch (item.kind) {
      case 'video':
        navigate({ name: 'editor', id: item.project.id });
        return;
      case 'image':
        failLoudly(desktop_api.openScreenshotEditor(item.screenshot.path));
        return;
      case 'sop':
        navigate({ name: 'sop', id: item.draft.id });
        return;
    }
  };

  const copyId = (item: LibraryItem, link: SyncTarget | null) => {
    const text = agent_id_text(agent_id_target(item, link));
    void copy_agent_id(text, [() => desktop_api.copyText(text ?? ''), async () => copy_through_field(text ?? '')], AGENT_ID_TOASTS);
  };

  const run = (id: ItemActionId, item: LibraryItem, link: SyncTarget | null) => {
    switch (id) {
      case 'open':
      case 'annotate':
      case 'openReview':
        open(item);
        return;
      case 'copyId':
        copyId(item, link);
        return;
      case 'reveal': {
        const path = item.kind === 'video' ? item.project.dir : item.kind === 'image' ? item.screenshot.path : item.draft.dir;
        quietly(desktop_api.revealPath(path));
        return;
      }
      case 'copyImage':
        if (item.kind === 'image') {
          desktop_api.copyScreenshot(item.screenshot.path).then(
            () => toast.success('Copied to the clipboard'),
            (error: unknown) => toast.error(error_text(error)),
          );
        }
        return;
      case 'uploadShare':
        dialogs.showScreenshotsTab();
        return;
      case 'rename':
        if (item.kind === 'video') {
          dialogs.rename({ kind: 'recording', title: item.title, rename: (title) => desktop_api.renameProject(item.project.id, title) });
        } else if (item.kind === 'image') {
          dialogs.rename({ kind: 'screenshot', title: item.title, rename: (title) => desktop_api.renameScreenshot(item.screenshot.path, title) });
        }
        return;
      case 'trash': {
        const trash =
          item.kind === 'video'
            ? () => desktop_api.deleteProject(item.project.id)
            : item.kind === 'image'
              ? () => desktop_api.deleteScreenshot(item.screenshot.path)
              : () => desktop_api.deleteSopDraft(item.draft.id);
        dialogs.trash({ title: item.title, body: trash_text(item, link), trash });
        return;
      }
      default:
        if (item.kind === 'video') runVideo(id, item, link);
    }
  };

  const runVideo = (id: ItemActionId, item: Extract<LibraryItem, { kind: 'video' }>, link: SyncTarget | null) => {
    const { project } = item;
    switch (id) {
      case 'export':
        navigate({ name: 'editor', id: project.id, view: 'export' });
        return;
      case 'openOnCloud':
        if (link !== null) quietly(desktop_api.openUrl(link.url));
        return;
      case 'update': {
        navigate({ name: 'editor', id: project.id });
        const message = hasUnsyncedChanges(project, link) ? 'Choose Update on Vantorix in the toolbar' : 'Vantorix already has this version';
        const hint = syncBlocker(project);
        toast(message, hint === null ? undefined : { description: hint });
        return;
      }
      // A video on this web application opens its sharing dialog; one only on this computer (or
      // while signed out) is shared from its editor first.
      case 'share':
        if (link !== null && signedIn && dialogs.share !== null) dialogs.share({ kind: 'video', id: link.videoId });
        else dialogs.shareFirst(item, 'share it');
        return;
      case 'workspace':
        dialogs.shareFirst(item, 'add it to a client workspace');
        return;
      case 'review':
        if (link !== null && signedIn && dialogs.review !== null) dialogs.review({ videoId: link.videoId, title: item.title });
        else dialogs.shareFirst(item, 'request a review');
        return;
      default:
        return;
    }
  };

  return { run, open, signedIn };
}
