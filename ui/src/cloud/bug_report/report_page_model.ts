// The `bugReports:get` reply as the report page reads it.
import { count, fields, non_empty_text, read_records, text, type Fields } from '../../common/record_values';
import { read_activity, read_transcript, type Activity, type Transcript } from './report_activity';
import { read_format, read_section, type ReportFormat, type ReportSection } from './report_formats';

export type { ReportSection };


export interface ReportStep {
  readonly text: string;
  readonly tMs: number;
  readonly screenshotStorageId: string | null;
  readonly screenshotUrl: string | null;
  readonly screenshotAtMs: number | null;
  readonly click: { readonly x: number; readonly y: number } | null;
}

export type ReportStatus = 'awaiting_draft' | 'draft' | 'ready';
export const STATUS_LABELS: Readonly<Record<ReportStatus, string>> = { awaiting_draft: 'To draft', draft: 'Draft', ready: 'Ready' };

export interface ReportPage {
  readonly reportId: string;
  readonly title: string;
  readonly fields: Readonly<Record<string, string>>;
  readonly steps: readonly ReportStep[];
  readonly status: ReportStatus;
  readonly formatName: string;
  readonly formatId: string | null;
  /** The formats the report may switch to. */
  readonly formats: readonly ReportFormat[];
  readonly sections: readonly ReportSection[];
  readonly draftedBy: string | null;
  readonly video: { readonly id: string; readonly url: string | null; readonly durationMs: number; readonly width: number; readonly height: number; readonly sizeBytes: number } | null;
  readonly publicId: string | null;
  readonly visibility: 'team' | 'link';
  readonly eventsUrl: string | null;
  readonly counts: Readonly<Record<'errors' | 'warnings' | 'failedRequests' | 'requests' | 'actions' | 'droppedEvents', number>> | null;
  readonly highlights: readonly { readonly tMs: number; readonly kind: string; readonly label: string; readonly detail: string }[];
  readonly guest: { readonly name: string | null; readonly reference: string | null; readonly country: string | null; readonly capturedAt: number | null };
  readonly canEdit: boolean;
  readonly aiAvailable: boolean;
  readonly aiDrafting: boolean;
  readonly aiError: string | null;
  readonly personEdited: boolean;
  readonly shareDevtools: boolean;
  readonly passwordProtected: boolean;
  readonly shareLinks: readonly ShareLink[];
  readonly createdBy: string | null;
  readonly sourceLabel: string | null;
  readonly createdAt: number | null;
  readonly activity: readonly Activity[];
  readonly transcript: Transcript;
}

export type ShareMode = 'off' | 'summary' | 'full';

/** A share link of the report's recording, and how much of the report it shows. */
export interface ShareLink {
  readonly id: string;
  readonly name: string;
  readonly token: string;
  readonly hasPassword: boolean;
  readonly mode: ShareMode;
}

const SHARE_MODES: readonly ShareMode[] = ['off', 'summary', 'full'];

function read_share_link(entry: Fields): ShareLink | null {
  const id = non_empty_text(entry._id);
  const token = non_empty_text(entry.token);
  if (id === null || token === null) return null;
  // An older link carries its devtools choice as a flag.
  const mode = SHARE_MODES.find((m) => m === entry.shareDevtools) ?? (entry.shareDevtools === true ? 'full' : 'off');
  return { id, name: text(entry.name) ?? '', token, hasPassword: entry.hasPassword === true, mode };
}

function read_step(entry: Fields): ReportStep {
  const click = fields(entry.click);
  const x = count(click?.x);
  const y = count(click?.y);
  return {
    text: text(entry.text) ?? '',
    tMs: count(entry.tMs) ?? 0,
    screenshotStorageId: non_empty_text(entry.screenshotStorageId),
    screenshotUrl: non_empty_text(entry.screenshotUrl),
    screenshotAtMs: count(entry.screenshotAtMs),
    click: x === null || y === null ? null : { x: Math.min(1, x), y: Math.min(1, y) },
  };
}

const STATUSES: readonly ReportStatus[] = ['awaiting_draft', 'draft', 'ready'];

/** The report page; null when the report is not found or the reply is not one. */
export function read_report_page(value: unknown): ReportPage | null {
  const reply = fields(value);
  const report = fields(reply?.report);
  const reportId = non_empty_text(report?.reportId);
  if (reply === null || report === null || reportId === null) return null;
  const format = fields(report.format);
  const video = fields(reply.video);
  const videoId = non_empty_text(video?._id);
  const page = fields(reply.page) ?? {};
  const diagnostics = fields(reply.diagnostics);
  const counts = fields(diagnostics?.counts);
  const submission = fields(reply.submission) ?? {};
  const number = (key: string) => count(counts?.[key]) ?? 0;
  return {
    reportId,
    title: text(report.title) ?? '',
    fields: Object.fromEntries(Object.entries(fields(report.fields) ?? {}).filter((e): e is [string, string] => typeof e[1] === 'string')),
    steps: read_records(report.steps, read_step),
    status: STATUSES.find((s) => s === report.status) ?? 'awaiting_draft',
    formatName: non_empty_text(format?.name) ?? 'Standard bug report',
    formatId: non_empty_text(report.formatId) ?? non_empty_text(format?.id),
    formats: read_records(reply.formats, read_format),
    sections: read_records(format?.sections, read_section),
    draftedBy: non_empty_text(report.draftedBy),
    video:
      video === null || videoId === null
        ? null
        : { id: videoId, url: non_empty_text(video.url), durationMs: count(video.durationMs) ?? 0, width: count(video.width) ?? 0, height: count(video.height) ?? 0, sizeBytes: count(video.sizeBytes) ?? 0 },
    publicId: non_empty_text(page.publicId),
    visibility: page.visibility === 'link' ? 'link' : 'team',
    eventsUrl: non_empty_text(diagnostics?.eventsUrl),
    counts: counts === null ? null : { errors: number('errors'), warnings: number('warnings'), failedRequests: number('failedRequests'), requests: number('requests'), actions: number('actions'), droppedEvents: number('droppedEvents') },
    highlights: read_records(diagnostics?.highlights, (h: Fields) => ({ tMs: count(h.tMs) ?? 0, kind: text(h.kind) ?? '', label: text(h.label) ?? '', detail: text(h.detail) ?? '' })),
    guest: { name: non_empty_text(submission.guestName), reference: non_empty_text(submission.reference), country: non_empty_text(submission.country) ?? non_empty_text(diagnostics?.country), capturedAt: count(submission.createdAt) },
    canEdit: reply.canEdit === true,
    aiAvailable: reply.aiAvailable === true,
    aiDrafting: report.aiStatus === 'drafting',
    aiError: non_empty_text(report.aiError),
    personEdited: report.personEdited === true,
    shareDevtools: page.shareDevtools === true,
    passwordProtected: page.passwordProtected === true,
    shareLinks: read_records(reply.shareLinks, read_share_link),
    createdBy: non_empty_text(page.createdBy),
    sourceLabel: non_empty_text(page.sourceLabel),
    createdAt: count(page.createdAt),
    activity: read_records(page.activity, read_activity),
    transcript: read_transcript(reply.transcript),
  };
}

/** What "Save" sends: sections with text, else null; steps trimmed ("Step" when empty), a stored screenshot only without a new time. */
export function save_args(page: ReportPage, title: string, values: Readonly<Record<string, string>>, steps: readonly (ReportStep & { readonly newShot: boolean })[]) {
  const sent: Record<string, string | null> = {};
  for (const section of page.sections) if (section.kind !== 'steps') sent[section.id] = (values[section.id] ?? '').trim() === '' ? null : (values[section.id] ?? '');
  return {
    reportId: page.reportId,
    title,
    fields: sent,
    steps: steps.map((step) => ({
      text: step.text.trim() || 'Step',
      tMs: step.tMs,
      ...(step.screenshotAtMs === null ? {} : { screenshotAtMs: step.screenshotAtMs }),
      ...(step.screenshotStorageId !== null && !step.newShot ? { screenshotStorageId: step.screenshotStorageId } : {}),
      ...(step.click === null ? {} : { click: step.click }),
    })),
  };
}
