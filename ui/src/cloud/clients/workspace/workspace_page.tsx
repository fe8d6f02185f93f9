import { Archive } from 'lucide-react';
import { type ComponentType, useState } from 'react';
import { useBackendQuery } from '../../../common/cloud/backend_scope';
import { useActionRunner } from '../../../common/cloud/use_action_runner';
import { Badge } from '../../../common/ui/badge';
import { Tabs } from '../../../common/ui/tabs';
import { app_config } from '../../../desktop/app_config';
import { SavedClients } from '../../reviews/saved_clients';
import { ClientsPage } from '../clients_page';
import { useClock } from '../use_clock';
import { ActivityTab } from './activity_tab';
import { DeliveriesTab } from './deliveries_tab';
import { RecordingsTab } from './recordings_tab';
import { ReviewsTab } from './reviews_tab';
import { SettingsTab } from './settings_tab';
import { TeamTab } from './team_tab';
import { VideosTab } from './videos_tab';
import { read_workspace_detail, tab_label, teammates_text, type WorkspaceTab, workspace_rights, workspace_tabs } from './workspace_model';
import type { WorkspaceTabProps } from './workspace_tab_props';

const ClientsTab = ({ workspaceId, detail, rights }: WorkspaceTabProps) => <SavedClients workspace={{ id: workspaceId, client: detail.workspace.client || detail.workspace.name }} canEdit={rights.edit} />;

const TABS: Readonly<Record<WorkspaceTab, ComponentType<WorkspaceTabProps>>> = {
  reviews: ReviewsTab,
  clients: ClientsTab,
  videos: VideosTab,
  recordings: RecordingsTab,
  deliveries: DeliveriesTab,
  team: TeamTab,
  settings: SettingsTab,
  activity: ActivityTab,
};

function Workspace({ workspaceId }: { readonly workspaceId: string }) {
  const answer = useBackendQuery('agency:detail', { workspaceId });
  const runner = useActionRunner();
  const now = useClock();
  const [tab, setTab] = useState<WorkspaceTab>('reviews');
  if (answer === undefined) return <p className="py-16 text-center text-sm text-fg-subtle">Loading client workspace…</p>;
  const detail = read_workspace_detail(answer);
  if (detail === null) return <p className="py-16 text-center text-sm text-fg-subtle">This client workspace could not be read. Try again later.</p>;
  const { workspace } = detail;
  const rights = workspace_rights(detail.role, workspace.archived);
  const tabs = workspace_tabs(app_config.features.reviews, rights.edit);
  const shown = tabs.includes(tab) ? tab : 'reviews';
  const Content = TABS[shown];
  return (
    <div className="flex flex-col gap-6" data-client-workspace={workspaceId}>
      <header className="flex items-start gap-4">
        <span className="mt-1.5 size-4 shrink-0 rounded-full" style={{ backgroundColor: workspace.brandColor }} aria-hidden />
        <div className="min-w-0 flex-1">
          <h2 className="truncate text-xl font-semibold text-fg">{workspace.name}</h2>
          <p className="truncate text-sm text-fg-subtle">{[workspace.brandName, workspace.client, detail.role[0]!.toUpperCase() + detail.role.slice(1), workspace.archived ? 'Archived' : ''].filter((part) => part !== '').join(' · ')}</p>
        </div>
        <Badge>{`${detail.videos.length} videos`}</Badge>
        <Badge>{teammates_text(detail.members.length)}</Badge>
      </header>
      {workspace.archived && (
        <p className="flex items-center gap-2 rounded-lg bg-warning-soft px-3 py-2 text-sm text-warning-soft-fg" data-archived-note>
          <Archive className="size-4 shrink-0" aria-hidden />
          This client workspace is archived. Restore it in Settings to edit videos or start reviews and recording requests.
        </p>
      )}
      <Tabs label="Client workspace" tabs={tabs.map((id) => ({ id, label: tab_label(id) }))} value={shown} onChange={setTab} />
      <Content workspaceId={workspaceId} detail={detail} rights={rights} runner={runner} now={now} />
    </div>
  );
}

/** One client workspace: its reviews, saved clients, videos, recording requests, deliveries, team, settings and activity. */
export function WorkspacePage({ workspaceId }: { readonly workspaceId: string }) {
  return (
    <ClientsPage screen="clientWorkspace" webPath={`/agency/${encodeURIComponent(workspaceId)}`}>
      <Workspace workspaceId={workspaceId} />
    </ClientsPage>
  );
}
