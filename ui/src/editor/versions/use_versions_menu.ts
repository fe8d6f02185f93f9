import { useState } from 'react';
import type { EditEntry } from '../../common/project/version_entries';
import { toast } from '../../common/ui/toast';
import { useVersionActions } from './use_version_actions';
import { can_add_versions, edit_after_delete } from './version_menu_texts';
import type { VersionsAdapter } from './versions_adapter';

/** What the versions menu needs of the editor besides its adapter. */
export interface VersionsMenuHost {
  readonly adapter: VersionsAdapter;
  /** The editor's leave hook: its pending save is written before another edit opens. */
  readonly flush: () => Promise<void>;
  /** Asks the editor for the "Create clip" dialog with its own proposal. */
  readonly onCreateClip: () => void;
}

/** The menu's state and actions, shared by the drop-down and the pop-over. */
export function useVersionsMenu({ adapter, flush, onCreateClip }: VersionsMenuHost) {
  const { busy, run } = useVersionActions();
  const [open, setOpen] = useState(false);
  const [managing, setManaging] = useState(false);
  const [renaming, setRenaming] = useState<EditEntry | null>(null);
  const [deleting, setDeleting] = useState<EditEntry | null>(null);
  const entries = adapter.versions;
  const active = entries.find((entry) => entry.versionId === adapter.activeVersionId) ?? entries[0];

  const closeAll = () => {
    setOpen(false);
    setManaging(false);
  };
  const create = (make: () => Promise<string>, done: string) =>
    void run(async () => {
      await flush();
      const id = await make();
      closeAll();
      toast.success(done);
      adapter.select(id);
    });

  return {
    busy,
    entries,
    active,
    canAdd: can_add_versions(entries),
    open,
    setOpen,
    managing,
    setManaging,
    renaming,
    setRenaming,
    deleting,
    setDeleting,
    select(entry: EditEntry) {
      closeAll();
      if (entry.versionId === adapter.activeVersionId) return;
      void run(async () => {
        await flush();
        adapter.select(entry.versionId);
      });
    },
    newBlank: () => create(() => adapter.createBlank(), 'New version made'),
    duplicate: (entry: EditEntry, done: string) => create(() => adapter.duplicate(entry.versionId), done),
    createClip() {
      closeAll();
      onCreateClip();
    },
    rename(entry: EditEntry, name: string) {
      void run(async () => {
        await adapter.rename(entry.versionId, name);
        setRenaming(null);
      });
    },
    setDefault(entry: EditEntry) {
      void run(async () => {
        await adapter.setDefault(entry.versionId);
        toast.success(`${entry.name} plays on the video\u2019s link`);
      });
    },
    remove(entry: EditEntry) {
      const wasOpen = entry.versionId === adapter.activeVersionId;
      void run(async () => {
        if (wasOpen) await flush();
        await adapter.remove(entry.versionId);
        setDeleting(null);
        toast.success(`${entry.name} deleted`);
        if (wasOpen) adapter.select(edit_after_delete(entries, entry.versionId));
      });
    },
  };
}

export type VersionsMenuState = ReturnType<typeof useVersionsMenu>;
