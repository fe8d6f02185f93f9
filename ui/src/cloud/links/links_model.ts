// The Links screen's data as the backend sends it, and the groups the screen lists: every link
// with what came through it, filtered, searched and sorted by the page address's query.
import { count, fields, non_empty_text, read_records, text, type Fields } from '../../common/record_values';

export type LinkStatus = 'open' | 'off' | 'expired' | 'used_up';
export type ReportStatus = 'awaiting_draft' | 'draft' | 'ready';

export interface RecordingLink {
  readonly id: string;
  readonly name: string;
  readonly instructions: string;
  readonly expiresAt: number | null;
  readonly maxUses: number | null;
  readonly uses: number;
  readonly allowCamera: boolean;
  readonly bugReport: { readonly formatId: string } | null;
  readonly startUrl: string | null;
  readonly enabled: boolean;
  readonly status: LinkStatus;
  readonly auto: boolean;
  readonly mine: boolean;
  readonly createdBy: string | null;
  readonly canManage: boolean;
  readonly token: string | null;
  readonly createdAt: number;
}

export interface Submission {
  readonly id: string;
  readonly linkId: string;
  readonly videoId: string | null;
  readonly guestName: string | null;
  readonly guestEmail: string | null;
  readonly description: string | null;
  readonly videoTitle: string | null;
  readonly durationMs: number | null;
  readonly createdAt: number;
  readonly seen: boolean;
}

export interface BugReportSummary {
  readonly id: string;
  readonly videoId: string | null;
  readonly linkId: string | null;
  readonly title: string;
  readonly guestName: string | null;
  readonly createdAt: number;
  readonly durationMs: number | null;
  readonly thumbnailUrl: string | null;
  readonly severity: string | null;
  readonly status: ReportStatus;
}

export interface LinksReply {
  readonly enabled: boolean;
  readonly secretConfigured: boolean;
  readonly captureSites: number;
  readonly links: readonly RecordingLink[];
  readonly submissions: readonly Submission[];
}

const LINK_STATUSES: readonly LinkStatus[] = ['open', 'off', 'expired', 'used_up'];
const REPORT_STATUSES: readonly ReportStatus[] = ['awaiting_draft', 'draft', 'ready'];
const pick = <T extends string>(value: unknown, allowed: readonly T[], fallback: T): T => allowed.find((one) => one === value) ?? fallback;

function read_link(entry: Fields): RecordingLink | null {
  const id = non_empty_text(entry._id);
  if (id === null) return null;
  const bugReport = fields(entry.bugReport);
  return {
    id,
    name: text(entry.name) ?? '',
    instructions: text(entry.instructions) ?? '',
    expiresAt: count(entry.expiresAt),
    maxUses: count(entry.maxUses),
    uses: count(entry.uses) ?? 0,
    allowCamera: entry.allowCamera === true,
    bugReport: bugReport === null ? null : { formatId: non_empty_text(bugReport.formatId) ?? 'default' },
    startUrl: non_empty_text(entry.startUrl),
    enabled: entry.enabled !== false,
    status: pick(entry.status, LINK_STATUSES, 'open'),
    auto: entry.auto === true,
    mine: entry.mine === true,
    createdBy: non_empty_text(entry.createdBy),
    canManage: entry.canManage === true,
    token: non_empty_text(entry.token),
    createdAt: count(entry.createdAt) ?? 0,
  };
}

function read_submission(entry: Fields): Submission | null {
  const id = non_empty_text(entry._id);
  const linkId = non_empty_text(entry.linkId);
  if (id === null || linkId === null) return null;
  return {
    id,
    linkId,
    videoId: non_empty_text(entry.videoId),
    guestName: non_empty_text(entry.guestName),
    guestEmail: non_empty_text(entry.guestEmail),
    description: non_empty_text(entry.description),
    videoTitle: non_empty_text(entry.videoTitle),
    durationMs: count(entry.durationMs),
    createdAt: count(entry.createdAt) ?? 0,
    seen: entry.seen === true,
  };
}

function read_report(entry: Fields): BugReportSummary | null {
  const id = non_empty_text(entry._id);
  if (id === null) return null;
  return {
    id,
    videoId: non_empty_text(entry.videoId),
    linkId: non_empty_text(entry.linkId),
    title: non_empty_text(entry.title) ?? 'Bug report',
    guestName: non_empty_text(entry.guestName),
    createdAt: count(entry.createdAt) ?? 0,
    durationMs: count(entry.durationMs),
    thumbnailUrl: non_empty_text(entry.thumbnailUrl),
    severity: non_empty_text(entry.severity),
    status: pick(entry.status, REPORT_STATUSES, 'awaiting_draft'),
  };
}

/** The `recordingLinks:list` reply; null while it is not one. */
export function read_links_reply(value: unknown): LinksReply | null {
  const reply = fields(value);
  if (reply === null) return null;
  return {
    enabled: reply.enabled !== false,
    secretConfigured: reply.secretConfigured !== false,
    captureSites: count(reply.captureSites) ?? 0,
    links: read_records(reply.links, read_link),
    submissions: read_records(reply.submissions, read_submission),
  };
}

/** The reports of `bugReports:list`; none when the reply is not one. */
export function read_bug_reports(value: unknown): readonly BugReportSummary[] {
  return read_records(fields(value)?.reports, read_report);
}

export type LinkItem =
  | { readonly kind: 'report'; readonly id: string; readonly report: BugReportSummary; readonly title: string; readonly guest: string; readonly isNew: boolean; readonly createdAt: number; readonly submissionId: string | null; readonly path: string }
  | { readonly kind: 'recording'; readonly id: string; readonly submission: Submission; readonly title: string; readonly guest: string; readonly isNew: boolean; readonly createdAt: number; readonly submissionId: string; readonly path: string | null };

export interface LinkGroup {
  /** The link's id, or null for the reports that came from no link. */
  readonly id: string | null;
  readonly link: RecordingLink | null;
  readonly items: readonly LinkItem[];
  readonly isBugReports: boolean;
}

export const NO_LINK_GROUP = 'Bug reports from no link';

const report_path = (id: string) => `/bug-reports/${encodeURIComponent(id)}`;

function guest_of(submission: Submission): string {
  return submission.guestName ?? submission.guestEmail ?? 'Guest';
}

/** Every link with its submissions (newest first); reports that no submission leads to join their link, or a last group. */
export function group_links(links: readonly RecordingLink[], submissions: readonly Submission[], reports: readonly BugReportSummary[]): LinkGroup[] {
  const reportByVideo = new Map(reports.filter((r) => r.videoId !== null).map((r) => [r.videoId as string, r]));
  const claimed = new Set<string>();
  const groups = links.map((link): LinkGroup => {
    const items = submissions
      .filter((s) => s.linkId === link.id)
      .map((submission): LinkItem => {
        const report = submission.videoId === null ? undefined : reportByVideo.get(submission.videoId);
        if (report !== undefined) {
          claimed.add(report.id);
          return { kind: 'report', id: report.id, report, title: report.title, guest: report.guestName ?? guest_of(submission), isNew: !submission.seen, createdAt: submission.createdAt, submissionId: submission.id, path: report_path(report.id) };
        }
        return {
          kind: 'recording',
          id: submission.id,
          submission,
          title: submission.videoTitle ?? submission.description ?? 'Recording',
          guest: guest_of(submission),
          isNew: !submission.seen,
          createdAt: submission.createdAt,
          submissionId: submission.id,
          path: submission.videoId === null ? null : `/videos/${encodeURIComponent(submission.videoId)}`,
        };
      });
    return { id: link.id, link, items, isBugReports: false };
  });
  const loose: LinkItem[] = [];
  for (const report of reports) {
    if (claimed.has(report.id)) continue;
    const item: LinkItem = { kind: 'report', id: report.id, report, title: report.title, guest: report.guestName ?? 'Guest', isNew: false, createdAt: report.createdAt, submissionId: null, path: report_path(report.id) };
    const group = groups.findIndex((g) => g.id !== null && g.id === report.linkId);
    if (group >= 0) groups[group] = { ...groups[group]!, items: [...groups[group]!.items, item] };
    else loose.push(item);
  }
  const newest = (items: readonly LinkItem[]) => [...items].sort((a, b) => b.createdAt - a.createdAt);
  const all = groups.map((g) => ({ ...g, items: newest(g.items) }));
  if (loose.length > 0) all.push({ id: null, link: null, items: newest(loose), isBugReports: true });
  return all.map((g) => ({ ...g, isBugReports: g.link === null || g.link.bugReport !== null || g.items.some((i) => i.kind === 'report') }));
}

export type ShowFilter = 'all' | 'links' | 'bug-reports';
export type StatusFilter = 'any' | 'active' | 'off' | 'expired' | 'drafts';
export type SortOrder = 'newest' | 'oldest' | 'recordings' | 'name';

export interface LinkFilters {
  readonly show: ShowFilter;
  readonly status: StatusFilter;
  readonly sort: SortOrder;
  readonly q: string;
}

export const DEFAULT_FILTERS: LinkFilters = { show: 'all', status: 'any', sort: 'newest', q: '' };

/** The filters a page address's query carries; `tab` "bug-reports", "bugs" or "reports" shows bug reports. */
export function read_link_filters(query: URLSearchParams): LinkFilters {
  const show = query.get('show');
  const tab = query.get('tab');
  return {
    show: show === 'links' || show === 'bug-reports' ? show : tab === 'bug-reports' || tab === 'bugs' || tab === 'reports' ? 'bug-reports' : 'all',
    status: pick(query.get('status'), ['any', 'active', 'off', 'expired', 'drafts'] as const, 'any'),
    sort: pick(query.get('sort'), ['newest', 'oldest', 'recordings', 'name'] as const, 'newest'),
    q: query.get('q') ?? '',
  };
}

/** The query with the filters written in; default values are removed, other keys (the drawer's) stay. */
export function write_link_filters(query: URLSearchParams, filters: LinkFilters): URLSearchParams {
  const next = new URLSearchParams(query);
  if (['bug-reports', 'bugs', 'reports'].includes(next.get('tab') ?? '')) next.delete('tab');
  for (const key of ['show', 'status', 'sort', 'q'] as const) {
    if (filters[key] === DEFAULT_FILTERS[key]) next.delete(key);
    else next.set(key, filters[key]);
  }
  return next;
}

const is_draft_work = (item: LinkItem) => item.kind === 'report' && (item.report.status === 'awaiting_draft' || item.report.status === 'draft');

function passes_status(group: LinkGroup, status: StatusFilter): boolean {
  const link = group.link;
  if (status === 'any') return true;
  if (status === 'drafts') return group.items.some(is_draft_work);
  if (link === null) return false;
  if (status === 'active') return link.status === 'open';
  if (status === 'off') return !link.enabled || link.status === 'off';
  return link.status === 'expired' || link.status === 'used_up';
}

function passes_show(group: LinkGroup, show: ShowFilter): boolean {
  return show === 'all' || (show === 'bug-reports' ? group.isBugReports : !group.isBugReports);
}

function item_text(item: LinkItem): string {
  return [item.title, item.guest, item.kind === 'report' ? (item.report.severity ?? '') : ''].join(' ').toLowerCase();
}

/** A group's search: its link's name or instructions keep it whole; else only its matching items remain. */
function searched(group: LinkGroup, query: string): LinkGroup | null {
  if (query === '') return group;
  const own = `${group.link?.name ?? NO_LINK_GROUP} ${group.link?.instructions ?? ''}`.toLowerCase();
  if (own.includes(query)) return group;
  const items = group.items.filter((item) => item_text(item).includes(query));
  return items.length === 0 ? null : { ...group, items };
}

function compare(sort: SortOrder) {
  return (a: LinkGroup, b: LinkGroup): number => {
    if (a.link === null || b.link === null) return a.link === null ? (b.link === null ? 0 : 1) : -1;
    switch (sort) {
      case 'oldest':
        return a.link.createdAt - b.link.createdAt;
      case 'recordings':
        return b.link.uses - a.link.uses || b.link.createdAt - a.link.createdAt;
      case 'name':
        return a.link.name.localeCompare(b.link.name);
      default:
        return b.link.createdAt - a.link.createdAt;
    }
  };
}

/** The groups the list shows for the filters; the group of no link last. */
export function visible_groups(groups: readonly LinkGroup[], filters: LinkFilters): LinkGroup[] {
  const query = filters.q.trim().toLowerCase();
  return groups
    .filter((g) => passes_show(g, filters.show) && passes_status(g, filters.status))
    .map((g) => searched(g, query))
    .filter((g): g is LinkGroup => g !== null)
    .sort(compare(filters.sort));
}

/** The counts on "All", "Links only" and "Bug reports": groups with a link. */
export function show_counts(groups: readonly LinkGroup[]): Readonly<Record<ShowFilter, number>> {
  const linked = groups.filter((g) => g.link !== null);
  return { all: linked.length, links: linked.filter((g) => !g.isBugReports).length, 'bug-reports': linked.filter((g) => g.isBugReports).length };
}

/** Whether a group is open: the user's choice, else when it has items and a search runs or it is the first group with items. */
export function is_expanded(group: LinkGroup, shown: readonly LinkGroup[], chosen: ReadonlyMap<string, boolean>, searching: boolean): boolean {
  const key = group.id ?? '';
  const choice = chosen.get(key);
  if (choice !== undefined) return choice;
  if (group.items.length === 0) return false;
  return searching || shown.find((g) => g.items.length > 0) === group;
}

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;
const short_date = (at: number) => new Intl.DateTimeFormat('en', { month: 'short', day: 'numeric', year: 'numeric' }).format(at);

/** "{uses}[ of {max}] recordings · {n} to draft · … · Expires {date} · {first instruction line}[ · by {creator}]". */
export function link_summary(group: LinkGroup, now: number): string {
  const link = group.link;
  if (link === null) return `${plural(group.items.length, 'report', 'reports')} made from a recording, not through a link`;
  const parts = [`${link.uses}${link.maxUses === null ? '' : ` of ${link.maxUses}`} ${link.uses === 1 && link.maxUses === null ? 'recording' : 'recordings'}`];
  const toDraft = group.items.filter((i) => i.kind === 'report' && i.report.status === 'awaiting_draft').length;
  const drafts = group.items.filter((i) => i.kind === 'report' && i.report.status === 'draft').length;
  if (toDraft > 0) parts.push(`${toDraft} to draft`);
  if (drafts > 0) parts.push(plural(drafts, 'draft', 'drafts'));
  parts.push(link.expiresAt === null ? 'No expiry' : link.expiresAt <= now ? `Expired ${short_date(link.expiresAt)}` : `Expires ${short_date(link.expiresAt)}`);
  const first = link.instructions.split('\n')[0]?.trim() ?? '';
  if (first !== '') parts.push(first.length > 60 ? `${first.slice(0, 59)}…` : first);
  const summary = parts.join(' · ');
  return link.mine || link.createdBy === null ? summary : `${summary} · by ${link.createdBy}`;
}

/** "just now", "{n} min ago", "{n} h ago", "{n} day(s) ago", each rounded. */
export function seen_ago(then: number, now: number): string {
  const elapsed = Math.max(0, now - then);
  if (elapsed < 60_000) return 'just now';
  if (elapsed < 3_600_000) return `${Math.round(elapsed / 60_000)} min ago`;
  if (elapsed < 86_400_000) return `${Math.round(elapsed / 3_600_000)} h ago`;
  const days = Math.round(elapsed / 86_400_000);
  return `${days} ${days === 1 ? 'day' : 'days'} ago`;
}

/** A duration as m:ss, rounded up to the whole second. */
export function item_duration(ms: number): string {
  const seconds = Math.ceil(ms / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

export const REPORT_STATUS_CHIPS: Readonly<Record<ReportStatus, string>> = { awaiting_draft: 'To draft', draft: 'Draft', ready: 'Ready' };

/** The unseen submissions among the items. */
export function unseen_submissions(groups: readonly LinkGroup[]): string[] {
  return groups.flatMap((g) => g.items.flatMap((i) => (i.isNew && i.submissionId !== null ? [i.submissionId] : [])));
}

