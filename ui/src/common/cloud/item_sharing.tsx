import { type ComponentType, createContext, type ReactNode, useContext } from 'react';

/** The kinds of cloud item whose sharing the interface changes. */
export type SharingKind = 'video' | 'screenshot' | 'sop' | 'doc';

export interface SharingDialogProps {
  readonly kind: SharingKind;
  readonly id: string;
  readonly open: boolean;
  readonly onClose: () => void;
}

export interface ClientWorkspaceSubmenuProps {
  readonly videoId: string;
  /** Asks the person to confirm removing the video from `workspaceName`, then runs `remove`. */
  readonly onRemove: (workspaceName: string, remove: () => Promise<void>) => void;
  /** Opens a workspace's screen; without it there is no "Open" entry. */
  readonly onOpenWorkspace?: ((workspaceId: string) => void) | undefined;
}

export interface ReviewDialogProps {
  readonly videoId: string;
  readonly title: string;
  readonly open: boolean;
  readonly onClose: () => void;
}

/**
 * The cloud's views of one item that other features show in their own menus and dialogs: the
 * window's roof gives them, so a feature draws them without depending on the cloud feature.
 */
export interface ItemSharingViews {
  readonly SharingDialog: ComponentType<SharingDialogProps>;
  readonly ClientWorkspaceSubmenu: ComponentType<ClientWorkspaceSubmenuProps>;
  /** "Request a review" of a cloud video. */
  readonly ReviewDialog: ComponentType<ReviewDialogProps>;
}

const ItemSharingContext = createContext<ItemSharingViews | null>(null);

export function ItemSharingProvider({ views, children }: { readonly views: ItemSharingViews; readonly children: ReactNode }) {
  return <ItemSharingContext.Provider value={views}>{children}</ItemSharingContext.Provider>;
}

/** The views, or null where the window gives none (a part drawn alone in a test). */
export function useItemSharing(): ItemSharingViews | null {
  return useContext(ItemSharingContext);
}
