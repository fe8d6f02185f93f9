import { Link2, Plus, Search, Settings } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useBackendQuery } from '../../common/cloud/backend_scope';
import { CloudGates } from '../../common/cloud/cloud_gates';
import { CloudPage } from '../../common/cloud/cloud_page';
import { Button } from '../../common/ui/button';
import { ConfirmDialog, type Confirmation } from '../../common/ui/confirm_dialog';
import { Drawer } from '../../common/ui/drawer';
import { EmptyState } from '../../common/ui/empty_state';
import { inputClasses } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { Select } from '../../common/ui/select';
import { Tabs } from '../../common/ui/tabs';
import { cn } from '../../common/ui/cn';
import { useNavigate } from '../../desktop/router/router_context';
import { read_sites_reply, unseen_sites_notice, type CaptureSite } from './capture_sites_model';
import { FormatsPanel } from './formats_panel';
import { LinkDialog } from './link_dialog';
import { LinkGroupRow } from './link_group_row';
import {
  DEFAULT_FILTERS,
  group_links,
  is_expanded,
  read_bug_reports,
  read_link_filters,
  read_links_reply,
  show_counts,
  visible_groups,
  write_link_filters,
  type LinkFilters,
  type RecordingLink,
} from './links_model';
import { SetupDialog, type SetupStep } from './setup_dialog';
import { SiteEditorDialog } from './site_editor_dialog';
import { SitesPanel } from './sites_panel';
import { useSeenMarks } from './use_seen_marks';

const SECRET_MISSING = 'Set RECORDING_LINKS_SECRET (or BETTER_AUTH_SECRET) in the Convex environment to create links.';
const LINKS_OFF =
  'Recording links are off on the server. An administrator can turn them on with RECORDING_LINKS_ENABLED=true in the Convex environment (docs/BUG_CAPTURE_PLAN.md).';

const STATUS_OPTIONS = [
  { value: 'any', label: 'Any status' },
  { value: 'active', label: 'Active' },
  { value: 'off', label: 'Turned off' },
  { value: 'expired', label: 'Expired or used up' },
  { value: 'drafts', label: 'Reports to draft' },
];
const SORT_OPTIONS = [
  { value: 'newest', label: 'Newest first' },
  { value: 'oldest', label: 'Oldest first' },
  { value: 'recordings', label: 'Most recordings' },
  { value: 'name', label: 'Name (A to Z)' },
];

type DrawerTab = 'sites' | 'formats';

/** The drawer the page address asks for: `panel=settings` (or "capture-sites") with its tab. */
function read_drawer(query: URLSearchParams): DrawerTab | null {
  const panel = query.get('panel');
  if (panel !== 'settings' && panel !== 'capture-sites') return null;
  return query.get('tab') === 'formats' ? 'formats' : 'sites';
}

type Dialogs =
  | { readonly kind: 'link'; readonly link: RecordingLink | null }
  | { readonly kind: 'site'; readonly site: CaptureSite | null }
  | { readonly kind: 'setup'; readonly site: CaptureSite | null; readonly step: SetupStep }
  | { readonly kind: 'confirm'; readonly confirmation: Confirmation }
  | null;

function LinksContent({ query, onQuery }: { readonly query: URLSearchParams; readonly onQuery: (next: URLSearchParams) => void }) {
  const linksAnswer = useBackendQuery('recordingLinks:list');
  const reportsAnswer = useBackendQuery('bugReports:list');
  const sitesAnswer = useBackendQuery('captureSites:list');
  const onShown = useSeenMarks();
  const [chosen, setChosen] = useState<ReadonlyMap<string, boolean>>(new Map());
  const [dialog, setDialog] = useState<Dialogs>(null);
  const filters = read_link_filters(query);
  const drawer = read_drawer(query);
  const reply = linksAnswer === undefined ? null : read_links_reply(linksAnswer);
  const sites = sitesAnswer === undefined ? null : read_sites_reply(sitesAnswer);
  const groups = useMemo(() => (reply === null ? [] : group_links(reply.links, reply.submissions, read_bug_reports(reportsAnswer))), [reply, reportsAnswer]);

  const setFilters = (change: Partial<LinkFilters>) => onQuery(write_link_filters(query, { ...filters, ...change }));
  const setDrawer = (tab: DrawerTab | null) => {
    const next = new URLSearchParams(query);
    if (tab === null) {
      next.delete('panel');
      if (next.get('tab') === 'sites' || next.get('tab') === 'formats') next.delete('tab');
    } else {
      next.set('panel', 'settings');
      next.set('tab', tab);
    }
    onQuery(next);
  };

  if (reply === null) return <p className="py-10 text-center text-sm text-fg-subtle">Loading…</p>;
  const hasSites = (sites?.sites.length ?? reply.captureSites) > 0;
  const shown = visible_groups(groups, filters);
  const counts = show_counts(groups);
  const searching = filters.q.trim() !== '';
  const filtered = filters.show !== 'all' || filters.status !== 'any' || searching;
  const notice = sites === null ? null : unseen_sites_notice(sites.sites);

  return (
    <div className="flex flex-col gap-5">
      {!reply.enabled && <p className="rounded-lg border border-warning/40 bg-warning-soft px-4 py-3 text-sm text-warning-soft-fg">{LINKS_OFF}</p>}
      {reply.enabled && !reply.secretConfigured && <p className="rounded-lg border border-line bg-surface-sunken px-4 py-3 text-sm text-fg-muted">{SECRET_MISSING}</p>}
      <div className="flex items-center justify-between gap-3">
        <Segmented
          label="Show"
          wrap
          value={filters.show}
          onChange={(show) => setFilters({ show })}
          options={[
            { value: 'all', label: `All ${counts.all}` },
            { value: 'links', label: `Links only ${counts.links}` },
            { value: 'bug-reports', label: `Bug reports ${counts['bug-reports']}` },
          ]}
        />
        <div className="flex items-center gap-2">
          <Button variant="outline" onClick={() => setDrawer('sites')} title={notice ?? undefined} aria-label={notice === null ? 'Links settings' : `Links settings: ${notice}`}>
            <span className="relative">
              <Settings />
              {notice !== null && <span className="absolute -top-0.5 -right-0.5 size-2 rounded-full bg-warning" data-attention />}
            </span>
            Settings
          </Button>
          <Button variant="primary" disabled={!reply.secretConfigured || !reply.enabled} onClick={() => setDialog({ kind: 'link', link: null })}>
            <Plus />
            New link
          </Button>
        </div>
      </div>
      <div className="flex items-center gap-3">
        <label className="relative min-w-0 flex-1">
          <Search className="pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2 text-fg-faint" />
          <input
            type="search"
            aria-label="Search links"
            placeholder="Search links and reports"
            value={filters.q}
            onChange={(event) => setFilters({ q: event.target.value })}
            className={cn(inputClasses, 'pl-8')}
          />
        </label>
        <Select aria-label="Status" className="w-48" value={filters.status} onValueChange={(status) => setFilters({ status: status as LinkFilters['status'] })} options={STATUS_OPTIONS} />
        <Select aria-label="Sort" className="w-44" value={filters.sort} onValueChange={(sort) => setFilters({ sort: sort as LinkFilters['sort'] })} options={SORT_OPTIONS} />
      </div>
      {filtered && groups.length > 0 && <p className="text-xs text-fg-subtle">Showing {shown.filter((g) => g.link !== null).length} of {counts.all} links.</p>}
      {groups.length === 0 ? (
        <EmptyState boxed icon={<Link2 />} title="No links yet" body="Create one and send it to a customer who found a bug. Their recordings and bug reports land here." />
      ) : shown.length === 0 ? (
        <EmptyState
          boxed
          icon={<Search />}
          title="No links match"
          body="Try another filter or search."
          action={<Button onClick={() => onQuery(write_link_filters(query, DEFAULT_FILTERS))}>Clear filters</Button>}
        />
      ) : (
        <ul className="flex flex-col gap-3" aria-label="Links">
          {shown.map((group) => {
            const key = group.id ?? '';
            const expanded = is_expanded(group, shown, chosen, searching);
            return (
              <LinkGroupRow
                key={key}
                group={group}
                expanded={expanded}
                onToggle={() => setChosen((map) => new Map(map).set(key, !expanded))}
                hasCaptureSites={hasSites}
                onEdit={(link) => setDialog({ kind: 'link', link })}
                onConfirm={(confirmation) => setDialog({ kind: 'confirm', confirmation })}
                onOpenSites={() => setDrawer('sites')}
                onShown={onShown}
              />
            );
          })}
        </ul>
      )}
      <Drawer open={drawer !== null} onOpenChange={(open) => !open && setDrawer(null)} title="Links settings" description="Your capture sites and the formats of bug reports.">
        <div className="flex flex-col gap-5">
          <Tabs
            label="Links settings"
            className="border-b border-line"
            value={drawer ?? 'sites'}
            onChange={setDrawer}
            tabs={[
              { id: 'sites', label: 'Sites', badge: sites?.sites.length ?? 0 },
              { id: 'formats', label: 'Report formats' },
            ]}
          />
          {drawer === 'formats' ? (
            <FormatsPanel />
          ) : sites === null ? (
            <p className="py-8 text-center text-sm text-fg-subtle">Loading…</p>
          ) : (
            <SitesPanel
              sites={sites}
              onAdd={() => setDialog({ kind: 'setup', site: null, step: 'site' })}
              onEdit={(site) => setDialog({ kind: 'site', site })}
              onSetup={(site, step) => setDialog({ kind: 'setup', site, step })}
              onConfirm={(confirmation) => setDialog({ kind: 'confirm', confirmation })}
            />
          )}
        </div>
      </Drawer>
      {dialog?.kind === 'link' && <LinkDialog link={dialog.link} hasCaptureSites={hasSites} onClose={() => setDialog(null)} />}
      {dialog?.kind === 'site' && sites !== null && <SiteEditorDialog site={dialog.site} sites={sites} onClose={() => setDialog(null)} />}
      {dialog?.kind === 'setup' && sites !== null && <SetupDialog site={dialog.site} sites={sites} step={dialog.step} onClose={() => setDialog(null)} />}
      {dialog?.kind === 'confirm' && <ConfirmDialog confirmation={dialog.confirmation} onClose={() => setDialog(null)} />}
    </div>
  );
}

/** The Links screen: recording links with what came through them, and the capture sites behind them. */
export function LinksScreen({ query }: { readonly query: string }) {
  const navigate = useNavigate();
  const params = new URLSearchParams(query);
  const onQuery = (next: URLSearchParams) => {
    const text = next.toString();
    navigate(text === '' ? { name: 'recordingLinks' } : { name: 'recordingLinks', query: text });
  };
  return (
    <CloudPage
      screen="recordingLinks"
      title="Links"
      description="Send a link. People record their screen, with no account or extension, and it lands here."
      webPath={query === '' ? '/recording-links' : `/recording-links?${query}`}
    >
      <CloudGates
        reason="to see your recording links and bug reports"
        feature={{
          key: 'recordingLinks',
          strict: true,
          title: "Recording links aren't turned on for your Vantorix site",
          body: 'Whoever runs your Vantorix site can turn them on (NEXT_PUBLIC_FEATURE_RECORDING_LINKS).',
        }}
        what="your links"
      >
        <LinksContent query={params} onQuery={onQuery} />
      </CloudGates>
    </CloudPage>
  );
}
