/** One current cut of a client video, as the dashboard lists it. */
export interface DashboardCut {
  readonly id: string;
  readonly workspaceId: string;
  readonly title: string;
  readonly workspaceName: string;
  readonly client: string;
  readonly cut: number;
  readonly stage: string;
  readonly stale: boolean;
  readonly assignee: string;
  readonly dueAt: number | null;
}

export interface WorkspaceSummary {
  readonly id: string;
  readonly name: string;
  readonly client: string;
  readonly brandName: string;
  readonly brandColor: string;
  readonly archived: boolean;
  readonly role: string;
}

type Fields = Record<string, unknown>;
const fields = (value: unknown): Fields => (typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Fields) : {});
const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const DEFAULT_BRAND = '#2563eb';

/** A brand colour safe to paint: six hexadecimal digits, else the default blue. */
export function brand_color(value: unknown): string {
  return typeof value === 'string' && /^#[0-9a-f]{6}$/i.test(value) ? value : DEFAULT_BRAND;
}

function read_cut(entry: unknown): DashboardCut | null {
  const record = fields(entry);
  if (typeof record.id !== 'string' || typeof record.workspaceId !== 'string') return null;
  return {
    id: record.id,
    workspaceId: record.workspaceId,
    title: text(record.title) || 'Untitled video',
    workspaceName: text(record.workspaceName),
    client: text(record.client),
    cut: typeof record.cut === 'number' && Number.isFinite(record.cut) ? record.cut : 1,
    stage: text(record.stage) || 'internal',
    stale: record.stale === true,
    assignee: text(record.assignee),
    dueAt: typeof record.dueAt === 'number' && Number.isFinite(record.dueAt) ? record.dueAt : null,
  };
}

export function read_dashboard(answer: unknown): { readonly workspaces: number; readonly items: readonly DashboardCut[] } {
  const record = fields(answer);
  const workspaces = typeof record.workspaces === 'number' && Number.isFinite(record.workspaces) ? Math.max(0, record.workspaces) : 0;
  return { workspaces, items: (Array.isArray(record.items) ? record.items : []).map(read_cut).filter((cut) => cut !== null) };
}

export function read_workspace_summaries(answer: unknown): WorkspaceSummary[] {
  return (Array.isArray(answer) ? answer : []).flatMap((entry: unknown) => {
    const record = fields(entry);
    if (typeof record._id !== 'string') return [];
    return [{ id: record._id, name: text(record.name) || 'Client workspace', client: text(record.client), brandName: text(record.brandName), brandColor: brand_color(record.brandColor), archived: record.archived === true, role: text(record.role) }];
  });
}

/** Overdue: due before the clock and neither approved nor sent back for changes. */
export function is_overdue(cut: Pick<DashboardCut, 'dueAt' | 'stage'>, now: number): boolean {
  return cut.dueAt !== null && cut.dueAt < now && cut.stage !== 'approved' && cut.stage !== 'changes_requested';
}

export type DashboardFilter = 'all' | 'overdue' | 'changes' | 'ready';

export const DASHBOARD_FILTERS: readonly { readonly key: DashboardFilter; readonly label: string }[] = [
  { key: 'all', label: 'All cuts' },
  { key: 'overdue', label: 'Overdue' },
  { key: 'changes', label: 'Changes requested' },
  { key: 'ready', label: 'Ready for delivery' },
];

const held_by: Readonly<Record<DashboardFilter, (cut: DashboardCut, now: number) => boolean>> = {
  all: () => true,
  overdue: is_overdue,
  changes: (cut) => cut.stage === 'changes_requested',
  ready: (cut) => cut.stage === 'approved' && !cut.stale,
};

export function cuts_in(filter: DashboardFilter, cuts: readonly DashboardCut[], now: number): DashboardCut[] {
  return cuts.filter((cut) => held_by[filter](cut, now));
}

/** The four counters: workspaces, overdue feedback, changes requested, ready for delivery. */
export function dashboard_counters(dashboard: { readonly workspaces: number; readonly items: readonly DashboardCut[] }, now: number) {
  return {
    workspaces: dashboard.workspaces,
    overdue: cuts_in('overdue', dashboard.items, now).length,
    changes: cuts_in('changes', dashboard.items, now).length,
    ready: cuts_in('ready', dashboard.items, now).length,
  };
}

const STAGE_LABELS: Readonly<Record<string, string>> = {
  internal: 'Internal review',
  client: 'Client feedback',
  final: 'Final sign-off',
  approved: 'Ready for delivery',
  changes_requested: 'Changes requested',
  superseded: 'Previous cut',
};

/** A round's or cut's stage as the workspace screens say it; a changed cut says so instead. */
export function cut_stage_label(stage: string, stale: boolean): string {
  if (stale) return 'Cut changed';
  return STAGE_LABELS[stage] ?? stage.replace(/_/g, ' ');
}

/** A recording request's allowance in bytes: 1.5 MB is 1,572,864. */
export function allowance_bytes(megabytes: number): number {
  return Math.round(megabytes * 1_048_576);
}
