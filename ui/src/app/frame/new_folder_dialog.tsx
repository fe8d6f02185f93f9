import { type FormEvent, useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { useLibraryViewStore } from '../../common/library_view/use_library_view';
import { useNavigate } from '../../desktop/router/router_context';

const MAX_NAME_LENGTH = 80;

/** The id of the folder in a `createFolder` answer: the id itself, or a record holding it. */
function created_folder_id(answer: unknown): string | null {
  if (typeof answer === 'string') return answer;
  if (typeof answer === 'object' && answer !== null) {
    const { _id, id, folderId } = answer as Record<string, unknown>;
    for (const value of [folderId, _id, id]) if (typeof value === 'string') return value;
  }
  return null;
}

/** Makes a folder on Vantorix and opens it in the library. Inside a backend scope. */
export function NewFolderDialog({ open, onOpenChange }: { readonly open: boolean; readonly onOpenChange: (open: boolean) => void }) {
  const client = useBackendClient();
  const libraryView = useLibraryViewStore();
  const navigate = useNavigate();
  const [name, setName] = useState('');
  const [busy, setBusy] = useState(false);
  const trimmed = name.trim();

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (trimmed === '' || busy) return;
    setBusy(true);
    try {
      const folderId = created_folder_id(await client.mutation('vantorixV2:createFolder', { name: trimmed }));
      toast.success('Folder created');
      setName('');
      onOpenChange(false);
      if (folderId !== null) libraryView.set_library_view({ view: `folder:${folderId}` });
      navigate({ name: 'library' });
    } catch (error) {
      toast.error(error_text(error, 'Could not create the folder'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={(next) => !busy && onOpenChange(next)}>
      {/* The dialog focuses its first field, the name, when it opens. */}
      <DialogContent>
        <form onSubmit={submit} className="flex flex-col gap-5">
          <DialogHeader>
            <DialogTitle>New folder</DialogTitle>
            <DialogDescription>
              A folder on Vantorix. Move recordings you shared into it from the website; it shows here too.
            </DialogDescription>
          </DialogHeader>
          <Field label="Folder name">
            <Input value={name} maxLength={MAX_NAME_LENGTH} disabled={busy} onChange={(event) => setName(event.target.value)} />
          </Field>
          <DialogFooter>
            <Button variant="outline" disabled={busy} onClick={() => onOpenChange(false)}>
              Cancel
            </Button>
            <Button type="submit" variant="primary" disabled={busy || trimmed === ''}>
              {busy && <Spinner size="sm" />}
              Create folder
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
