import { useEffect } from 'react';
import { useBackendQuery } from '../../common/cloud/backend_scope';
import { cloud_library_from_workspace } from '../../common/library_view/library_view_store';
import { useLibraryViewStore } from '../../common/library_view/use_library_view';

/** Reports whether the backend says the user is an administrator; false until it answers. Inside a backend scope. */
export function AdminWatcher({ onChange }: { readonly onChange: (isAdmin: boolean) => void }) {
  const viewer = useBackendQuery('adminSettings:viewer');
  const isAdmin = typeof viewer === 'object' && viewer !== null && (viewer as { isAdmin?: unknown }).isAdmin === true;
  useEffect(() => onChange(isAdmin), [isAdmin, onChange]);
  useEffect(() => () => onChange(false), [onChange]);
  return null;
}

/**
 * Publishes the workspace's folders and video places as the library's cloud part whenever the
 * backend answers; removed, it takes the cloud part away again. Inside a backend scope.
 */
export function WorkspaceWatcher() {
  const workspace = useBackendQuery('vantorixV2:workspace');
  const store = useLibraryViewStore();
  useEffect(() => {
    if (workspace !== undefined) store.set_library_view({ cloud: cloud_library_from_workspace(workspace) });
  }, [store, workspace]);
  useEffect(() => () => store.set_library_view({ cloud: null }), [store]);
  return null;
}
