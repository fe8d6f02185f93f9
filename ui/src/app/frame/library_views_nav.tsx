import { Archive, Folder, type LucideIcon, Plus, Rows3, Star } from 'lucide-react';
import { useState } from 'react';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { BackendScope } from '../../common/cloud/backend_scope';
import { LibraryViewsList } from '../../common/ui/library_views_list';
import { useLibraryView, useLibraryViewStore } from '../../common/library_view/use_library_view';
import { useNavigate } from '../../desktop/router/router_context';
import { type LibraryViewIcon, library_view_entries, new_folder_action } from './library_views_model';
import { NewFolderDialog } from './new_folder_dialog';

const ICONS: Readonly<Record<LibraryViewIcon, LucideIcon>> = { all: Rows3, favorites: Star, archive: Archive, folder: Folder };

/** The library's views under the sidebar's library item, and the action that makes a cloud folder. */
export function LibraryViewsNav() {
  const { view, count, cloud } = useLibraryView();
  const store = useLibraryViewStore();
  const navigate = useNavigate();
  const cloudContext = useCloud();
  const signedIn = backend_ready(cloudContext);
  const [dialogOpen, setDialogOpen] = useState(false);
  const folderAction = new_folder_action(signedIn, cloud);

  const items = library_view_entries(count, cloud).map((entry) => ({
    id: entry.id,
    label: entry.label,
    icon: ICONS[entry.icon],
    count: entry.count,
    active: entry.id === view,
    onSelect: () => {
      store.set_library_view({ view: entry.id });
      navigate({ name: 'library' });
    },
  }));

  return (
    <>
      <LibraryViewsList
        items={items}
        action={{
          label: 'New folder',
          icon: Plus,
          disabled: !folderAction.enabled,
          title: folderAction.title,
          onSelect: () => setDialogOpen(true),
        }}
      />
      {signedIn && (
        <BackendScope>
          <NewFolderDialog open={dialogOpen} onOpenChange={setDialogOpen} />
        </BackendScope>
      )}
    </>
  );
}
