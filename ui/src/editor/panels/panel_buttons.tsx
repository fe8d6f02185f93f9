import { Plus, Trash2 } from 'lucide-react';
import { Button } from '../../common/ui/button';
import type { Selection } from '../shell/editor_document';

/** Deletes the selected item and clears the selection. */
export function DeleteButton({ label, onDelete, select }: { readonly label: string; readonly onDelete: () => void; readonly select: (selection: Selection | null) => void }) {
  return (
    <Button
      size="sm"
      onClick={() => {
        onDelete();
        select(null);
      }}
    >
      <Trash2 />
      {label}
    </Button>
  );
}

/** The panel's main action: adds an item of its kind at the playhead. */
export function AddButton({ label, onAdd }: { readonly label: string; readonly onAdd: () => void }) {
  return (
    <Button variant="primary" size="sm" onClick={onAdd}>
      <Plus />
      {label}
    </Button>
  );
}
