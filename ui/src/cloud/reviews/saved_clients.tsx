import { FileUp, PenLine, Plus, Trash2, UserRound } from 'lucide-react';
import { type FormEvent, useRef, useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Button } from '../../common/ui/button';
import { ConfirmDialog, type Confirmation } from '../../common/ui/confirm_dialog';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { EmptyState } from '../../common/ui/empty_state';
import { Field, Input, Textarea } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { client_form_args, client_matches, import_result_text, read_saved_clients, type SavedClient, saved_clients_failure } from './saved_clients_model';

export interface SavedClientsProps {
  /** Inside a client workspace: its id and client's name; without, the library's saved clients. */
  readonly workspace?: { readonly id: string; readonly client: string } | undefined;
  /** Whether the caller may change the list. */
  readonly canEdit?: boolean | undefined;
}

type Form = { readonly editing: SavedClient | null; readonly name: string; readonly email: string; readonly company: string; readonly role: string };

const shortDate = (at: number) => new Intl.DateTimeFormat(undefined, { month: 'short', day: 'numeric', year: 'numeric' }).format(at);

/** The saved client reviewers of the library or of one workspace: search, add, edit, paste a list, remove. */
export function SavedClients({ workspace, canEdit = true }: SavedClientsProps) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const scope = workspace === undefined ? {} : { workspaceId: workspace.id };
  const answer = useBackendQuery('reviewContacts:list', scope);
  const [query, setQuery] = useState('');
  const [form, setForm] = useState<Form | null>(null);
  const [pasting, setPasting] = useState<string | null>(null);
  const [confirm, setConfirm] = useState<Confirmation | null>(null);
  const chooser = useRef<HTMLInputElement>(null);

  const save = async (event: FormEvent) => {
    event.preventDefault();
    if (form === null || form.email.trim() === '') return;
    const args = { ...scope, ...(form.editing === null ? {} : { contactId: form.editing.id }), ...client_form_args(form) };
    const saved = await runner.run(() => client.mutation('reviewContacts:save', args).then(() => true), form.editing === null ? 'Client saved' : 'Client updated', (error) => saved_clients_failure(error, 'Could not save'));
    if (saved === true) setForm(null);
  };

  const importText = async () => {
    if (pasting === null || pasting.trim() === '') return;
    const reply = await runner.run(() => client.mutation('reviewContacts:importMany', { ...scope, text: pasting }), import_result_text, (error) => saved_clients_failure(error, 'Could not import'));
    if (reply !== undefined) setPasting(null);
  };

  const chooseFile = (files: FileList | null) => {
    const file = files?.[0];
    if (file !== undefined) void file.text().then((text) => setPasting(text));
  };

  const clients = answer === undefined ? null : read_saved_clients(answer);
  const shown = clients?.filter((one) => client_matches(one, query)) ?? [];
  return (
    <section className="flex flex-col gap-4" data-saved-clients>
      <div className="flex items-start gap-3">
        <div className="flex-1">
          <h2 className="text-base font-semibold text-fg">{workspace === undefined ? 'Saved clients' : `${workspace.client} reviewers`}</h2>
          <p className="text-sm text-fg-subtle">
            {workspace === undefined ? 'People outside your team who review your videos. Shared with everyone in this library.' : 'Reviewers at this client. Pick them when you send a video for review.'}
          </p>
        </div>
        {canEdit && (
          <>
            <Button onClick={() => setPasting('')} disabled={runner.busy}>
              <FileUp />
              Paste or import
            </Button>
            <Button variant="primary" onClick={() => setForm({ editing: null, name: '', email: '', company: '', role: '' })} disabled={runner.busy}>
              <Plus />
              Add client
            </Button>
          </>
        )}
      </div>
      <Input type="search" aria-label="Search saved clients" placeholder="Search by name, email, company or role" value={query} onChange={(event) => setQuery(event.target.value)} />
      {clients === null ? (
        <div className="flex justify-center py-10 text-fg-subtle">
          <Spinner size="lg" label="Loading saved clients" />
        </div>
      ) : clients.length === 0 ? (
        <EmptyState boxed icon={<UserRound />} title="No saved clients yet. Add one, or paste a list." />
      ) : shown.length === 0 ? (
        <p className="py-8 text-center text-sm text-fg-subtle">No matches.</p>
      ) : (
        <ul aria-label="Saved clients" className="divide-y divide-line rounded-xl border border-line bg-surface">
          {shown.map((one) => (
            <li key={one.id} className="flex items-center gap-3 px-4 py-3 text-sm">
              <div className="min-w-0 flex-1">
                <p className="truncate font-medium text-fg">{one.name || one.email}</p>
                <p className="truncate text-xs text-fg-subtle">{[one.email, one.company, one.role].filter((part) => part !== '').join(' · ')}</p>
              </div>
              {one.lastUsedAt !== null && <span className="text-xs text-fg-subtle">Last asked {shortDate(one.lastUsedAt)}</span>}
              {canEdit && (
                <>
                  <Button size="icon-sm" variant="ghost" aria-label={`Edit ${one.name || one.email}`} onClick={() => setForm({ editing: one, name: one.name, email: one.email, company: one.company, role: one.role })}>
                    <PenLine />
                  </Button>
                  <Button
                    size="icon-sm"
                    variant="ghost"
                    aria-label={`Remove ${one.name || one.email}`}
                    onClick={() =>
                      setConfirm({
                        confirm: 'Remove',
                        text: `Remove ${one.name || one.email} from saved clients? Reviews already sent keep working.`,
                        run: () => void runner.run(() => client.mutation('reviewContacts:remove', { contactId: one.id }), 'Client removed'),
                      })
                    }
                  >
                    <Trash2 />
                  </Button>
                </>
              )}
            </li>
          ))}
        </ul>
      )}
      {form !== null && (
        <Dialog open onOpenChange={(open) => !open && !runner.busy && setForm(null)}>
          <DialogContent closeLabel="Close">
            <form onSubmit={(event) => void save(event)} className="flex flex-col gap-4">
              <DialogHeader>
                <DialogTitle>{form.editing === null ? 'Add client' : 'Edit client'}</DialogTitle>
                <DialogDescription>Saved clients can be picked when you send a video for review.</DialogDescription>
              </DialogHeader>
              <Field label="Name">
                <Input value={form.name} maxLength={120} onChange={(event) => setForm({ ...form, name: event.target.value })} />
              </Field>
              <Field label="Email">
                <Input type="email" required value={form.email} onChange={(event) => setForm({ ...form, email: event.target.value })} />
              </Field>
              <Field label="Company (optional)">
                <Input value={form.company} maxLength={120} onChange={(event) => setForm({ ...form, company: event.target.value })} />
              </Field>
              <Field label="Role (optional)">
                <Input value={form.role} maxLength={120} onChange={(event) => setForm({ ...form, role: event.target.value })} />
              </Field>
              <DialogFooter>
                <Button onClick={() => setForm(null)} disabled={runner.busy}>
                  Cancel
                </Button>
                <Button type="submit" variant="primary" disabled={runner.busy || form.email.trim() === ''}>
                  Save client
                </Button>
              </DialogFooter>
            </form>
          </DialogContent>
        </Dialog>
      )}
      {pasting !== null && (
        <Dialog open onOpenChange={(open) => !open && !runner.busy && setPasting(null)}>
          <DialogContent closeLabel="Close" className="w-140">
            <DialogHeader>
              <DialogTitle>Paste or import</DialogTitle>
              <DialogDescription>One reviewer per line: a name with the email in angle brackets, an email, or CSV “name, email, company, role”. Existing emails are updated.</DialogDescription>
            </DialogHeader>
            <Field label="Reviewers">
              <Textarea rows={8} value={pasting} onChange={(event) => setPasting(event.target.value)} placeholder={'Ada Lovelace <ada@example.com>\ngrace@example.com'} />
            </Field>
            <input ref={chooser} type="file" hidden accept=".csv,.txt,text/csv,text/plain" onChange={(event) => chooseFile(event.target.files)} />
            <DialogFooter>
              <Button className="mr-auto" onClick={() => chooser.current?.click()}>
                Choose a CSV file
              </Button>
              <Button onClick={() => setPasting(null)} disabled={runner.busy}>
                Cancel
              </Button>
              <Button variant="primary" onClick={() => void importText()} disabled={runner.busy || pasting.trim() === ''}>
                Import
              </Button>
            </DialogFooter>
          </DialogContent>
        </Dialog>
      )}
      {confirm !== null && <ConfirmDialog confirmation={confirm} onClose={() => setConfirm(null)} />}
    </section>
  );
}
