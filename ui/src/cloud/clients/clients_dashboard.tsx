import { Plus } from 'lucide-react';
import { type FormEvent, useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { Counter } from '../../common/ui/counter';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { useNavigate } from '../../desktop/router/router_context';
import { ClientsPage } from './clients_page';
import { useClock } from './use_clock';
import { cut_stage_label, cuts_in, DASHBOARD_FILTERS, type DashboardFilter, dashboard_counters, is_overdue, read_dashboard, read_workspace_summaries } from './dashboard_model';

const shortDate = (at: number) => new Intl.DateTimeFormat(undefined, { month: 'short', day: 'numeric' }).format(at);

type Draft = { readonly name: string; readonly client: string; readonly brandName: string; readonly brandColor: string };
const EMPTY_DRAFT: Draft = { name: '', client: '', brandName: '', brandColor: '#2563eb' };

function NewWorkspaceDialog({ onClose }: { readonly onClose: () => void }) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const [draft, setDraft] = useState(EMPTY_DRAFT);
  const complete = draft.name.trim() !== '' && draft.client.trim() !== '' && draft.brandName.trim() !== '';
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!complete) return;
    const args = { name: draft.name.trim(), client: draft.client.trim(), brandName: draft.brandName.trim(), brandColor: draft.brandColor };
    const done = await runner.run(() => client.mutation('agency:createWorkspace', args).then(() => true), 'Client workspace created');
    if (done === true) onClose();
  };
  const field = (key: 'name' | 'client' | 'brandName', label: string) => (
    <Field label={label}>
      <Input required maxLength={120} value={draft[key]} onChange={(event) => setDraft({ ...draft, [key]: event.target.value })} />
    </Field>
  );
  return (
    <Dialog open onOpenChange={(open) => !open && !runner.busy && onClose()}>
      <DialogContent closeLabel="Close">
        <form onSubmit={(event) => void submit(event)} className="flex flex-col gap-4">
          <DialogHeader>
            <DialogTitle>New client workspace</DialogTitle>
            <DialogDescription>One workspace per client, with its branding, videos, reviews and deliveries.</DialogDescription>
          </DialogHeader>
          {field('name', 'Workspace name')}
          {field('client', 'Client')}
          {field('brandName', 'Brand name')}
          <Field label="Brand color">
            <Input type="color" value={draft.brandColor} onChange={(event) => setDraft({ ...draft, brandColor: event.target.value })} className="h-9 w-20 p-1" />
          </Field>
          <DialogFooter>
            <Button onClick={onClose} disabled={runner.busy}>
              Cancel
            </Button>
            <Button type="submit" variant="primary" disabled={runner.busy || !complete}>
              Create workspace
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}

function Dashboard() {
  const navigate = useNavigate();
  const now = useClock();
  const [filter, setFilter] = useState<DashboardFilter>('all');
  const [creating, setCreating] = useState(false);
  const dashboardAnswer = useBackendQuery('agency:dashboard');
  const workspacesAnswer = useBackendQuery('agency:workspaces');
  if (dashboardAnswer === undefined || workspacesAnswer === undefined) return <p className="py-16 text-center text-sm text-fg-subtle">Loading client workspaces…</p>;
  const dashboard = read_dashboard(dashboardAnswer);
  const workspaces = read_workspace_summaries(workspacesAnswer);
  const counters = dashboard_counters(dashboard, now);
  const shown = cuts_in(filter, dashboard.items, now);
  const openWorkspace = (id: string) => navigate({ name: 'clientWorkspace', id });
  return (
    <div className="flex flex-col gap-6" data-clients-dashboard>
      <div className="grid grid-cols-4 gap-4">
        <Counter label="Client workspaces" value={counters.workspaces} />
        <Counter label="Overdue feedback" value={counters.overdue} />
        <Counter label="Changes requested" value={counters.changes} />
        <Counter label="Ready for delivery" value={counters.ready} />
      </div>
      <section className="flex flex-col gap-3 rounded-xl border border-line bg-surface p-4 shadow-xs">
        <div className="flex items-center gap-3">
          <h2 className="flex-1 text-sm font-semibold text-fg">Review &amp; delivery</h2>
          <Segmented wrap label="Cuts" value={filter} onChange={setFilter} options={DASHBOARD_FILTERS.map((one) => ({ value: one.key, label: one.label }))} />
        </div>
        {shown.length === 0 ? (
          <p className="py-8 text-center text-sm text-fg-subtle">No cuts in this view. Add a video to a client workspace and start a review.</p>
        ) : (
          <table className="w-full text-sm">
            <thead className="text-left text-xs text-fg-subtle">
              <tr>
                <th className="py-2 font-medium">Video / client</th>
                <th className="py-2 font-medium">Cut</th>
                <th className="py-2 font-medium">Stage</th>
                <th className="py-2 font-medium">Responsible</th>
                <th className="py-2 font-medium">Due</th>
              </tr>
            </thead>
            <tbody>
              {shown.map((cut) => (
                <tr key={cut.id} className="border-t border-line" data-cut={cut.id}>
                  <td className="py-2.5">
                    <button type="button" className="font-medium text-fg hover:underline" onClick={() => openWorkspace(cut.workspaceId)}>
                      {cut.title}
                    </button>
                    <p className="text-xs text-fg-subtle">{[cut.workspaceName, cut.client].filter((part) => part !== '').join(' · ')}</p>
                  </td>
                  <td className="py-2.5 text-fg-muted">Cut {cut.cut}</td>
                  <td className="py-2.5">
                    <Badge tone={cut.stale ? 'warning' : cut.stage === 'approved' ? 'success' : cut.stage === 'changes_requested' ? 'danger' : 'primary'}>{cut_stage_label(cut.stage, cut.stale)}</Badge>
                  </td>
                  <td className="py-2.5 text-fg-muted">{cut.assignee || '—'}</td>
                  <td className="py-2.5 text-fg-muted">{cut.dueAt === null ? '—' : `${shortDate(cut.dueAt)}${is_overdue(cut, now) ? ' · overdue' : ''}`}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
      <section className="flex flex-col gap-3">
        <div className="flex items-center">
          <h2 className="flex-1 text-sm font-semibold text-fg">Client workspaces</h2>
          <Button variant="primary" onClick={() => setCreating(true)}>
            <Plus />
            New client workspace
          </Button>
        </div>
        {workspaces.length === 0 ? (
          <p className="rounded-xl border border-dashed border-line-strong bg-surface px-6 py-8 text-center text-sm text-fg-subtle">Create a client workspace to start organizing videos, teammates and feedback.</p>
        ) : (
          <ul aria-label="Client workspaces" className="divide-y divide-line rounded-xl border border-line bg-surface shadow-xs">
            {workspaces.map((workspace) => (
              <li key={workspace.id}>
                <button type="button" onClick={() => openWorkspace(workspace.id)} className="flex w-full items-center gap-3 px-4 py-3 text-left hover:bg-surface-hover" data-workspace={workspace.id}>
                  <span className="size-3 shrink-0 rounded-full" style={{ backgroundColor: workspace.brandColor }} aria-hidden />
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-sm font-medium text-fg">{workspace.name}</span>
                    <span className="block truncate text-xs text-fg-subtle">{[workspace.client, workspace.brandName, workspace.archived ? 'Archived' : ''].filter((part) => part !== '').join(' · ')}</span>
                  </span>
                  <span className="text-xs text-fg-subtle capitalize">{workspace.role}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </section>
      {creating && <NewWorkspaceDialog onClose={() => setCreating(false)} />}
    </div>
  );
}

/** The agency dashboard: cuts waiting for review or delivery across the client workspaces, and the workspaces. */
export function ClientsDashboard() {
  return (
    <ClientsPage screen="clients" webPath="/agency">
      <Dashboard />
    </ClientsPage>
  );
}
