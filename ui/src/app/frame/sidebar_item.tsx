import { ExternalLink } from 'lucide-react';
import type { SidebarItem as Item } from '../../cloud/sidebar_items';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { BackendScope } from '../../common/cloud/backend_scope';
import { cn } from '../../common/ui/cn';
import { Tooltip } from '../../common/ui/tooltip';
import { useLibraryViewStore } from '../../common/library_view/use_library_view';
import { FoldersBoundary } from '../../common/cloud/folders_boundary';
import { SIDEBAR_ICONS } from './frame_icons';
import { ReviewsBadge } from './reviews_badge';
import { useOpenNavTarget } from './use_nav_target';

/** One 40 px row of the sidebar's navigation, marked as the current page when highlighted. */
export function SidebarItem({ item, active }: { readonly item: Item; readonly active: boolean }) {
  const cloud = useCloud();
  const libraryView = useLibraryViewStore();
  const openNavTarget = useOpenNavTarget();
  const Icon = SIDEBAR_ICONS[item.id];
  const isWeb = item.target.kind === 'web';

  const select = () => {
    if (item.id === 'library') libraryView.set_library_view({ view: 'all' });
    openNavTarget(item.target);
  };

  const row = (
    <button
      type="button"
      data-sidebar-item={item.id}
      aria-current={active ? 'page' : undefined}
      onClick={select}
      className={cn(
        'group flex h-10 w-full items-center gap-3 rounded-md px-3 text-left text-sm font-medium transition-colors',
        active ? 'bg-primary-soft text-primary-soft-fg' : 'text-fg-muted hover:bg-surface-hover hover:text-fg',
      )}
    >
      <Icon
        className={cn('size-4.5 shrink-0', active ? 'text-primary' : 'text-fg-subtle group-hover:text-fg-muted')}
        aria-hidden
      />
      <span className="min-w-0 flex-1 truncate">{item.label}</span>
      {isWeb && <ExternalLink className="size-3.5 shrink-0 text-fg-faint" aria-hidden />}
      {item.id === 'reviews' && backend_ready(cloud) && (
        <FoldersBoundary>
          <BackendScope>
            <ReviewsBadge />
          </BackendScope>
        </FoldersBoundary>
      )}
    </button>
  );
  return isWeb ? (
    <Tooltip content={`Opens ${item.label} on Vantorix in your browser`} side="right">
      {row}
    </Tooltip>
  ) : (
    row
  );
}
