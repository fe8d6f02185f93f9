// What a bug report says in words: the environment rows, steps suggested from the logs, the ids
// of a format's sections and the report as a Markdown issue.
import { format_size } from '../../common/format';
import type { LogEvent } from './bug_logs';
import type { BugLogs } from './report_logs';

export const m_ss = (ms: number): string => {
  const seconds = Math.floor(ms / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
};

export interface Guest {
  readonly name: string | null;
  readonly reference: string | null;
  readonly country: string | null;
  readonly capturedAt: number | null;
}

function timestamp(at: number, zone: string | null): string {
  try {
    const text = new Intl.DateTimeFormat('en-US', { month: 'short', day: 'numeric', year: 'numeric', hour: 'numeric', minute: '2-digit', timeZoneName: 'short', timeZone: zone ?? 'UTC' }).format(at);
    return zone === null ? text : `${text} (${zone})`;
  } catch {
    return `${new Date(at).toISOString().slice(0, 16)} UTC`;
  }
}

function region_name(code: string): string {
  try {
    return new Intl.DisplayNames(['en'], { type: 'region' }).of(code.toUpperCase()) ?? code;
  } catch {
    return code;
  }
}

/** A length as "{m} min {s} s", "{m} min" or "{s} s", in whole seconds. */
export function duration_words(ms: number): string {
  const total = Math.round(Math.max(0, ms) / 1000);
  const m = Math.floor(total / 60);
  const s = total % 60;
  return m === 0 ? `${s} s` : s === 0 ? `${m} min` : `${m} min ${s} s`;
}

/** The player's speed hint: the length, and at another speed what it takes then. */
export function speed_hint(durationMs: number, speed: number): string {
  return speed === 1 ? duration_words(durationMs) : `${duration_words(durationMs)} → ${duration_words(durationMs / speed)}`;
}

/** The environment rows as "Fill from device" writes them into a section: "key: value" lines. */
export function environment_text(rows: readonly (readonly [string, string])[]): string {
  return rows.map(([key, value]) => `${key}: ${value}`).join('\n');
}

/** The rows the Info tab and "Fill from device" show, in a fixed order, only those known. */
export function environment_rows(logs: BugLogs | null, guest: Guest, recording: { readonly width: number; readonly height: number; readonly sizeBytes: number } | null): [string, string][] {
  const d = logs?.device;
  const rows: [string, string | null][] = [
    ['Timestamp', guest.capturedAt === null ? null : timestamp(guest.capturedAt, d?.timeZone ?? null)],
    ['Country', guest.country === null ? null : `${region_name(guest.country)} (${guest.country.toUpperCase()})`],
    ['OS', d?.os ? `${d.os.name} ${d.os.version}${d.os.architecture === '' ? '' : ` (${d.os.architecture})`}`.trim() : null],
    ['Browser', d?.browser ? `${d.browser.name} ${d.browser.version}`.trim() : null],
    ['Window size', d?.viewport ? `${d.viewport.width}×${d.viewport.height} @${d.viewport.dpr}x` : null],
    ['Screen', d?.screen ? `${d.screen.width}×${d.screen.height}` : null],
    ['Recording size', recording === null ? null : `${recording.width}×${recording.height}${recording.sizeBytes > 0 ? ` · ${format_size(recording.sizeBytes)}` : ''}`],
    ['Page', logs?.page.url || null],
    ['Network', d?.connection ? [d.connection.effectiveType, d.connection.downlink === null ? null : `${d.connection.downlink} Mbps`, d.connection.rtt === null ? null : `${d.connection.rtt} ms RTT`].filter((p) => p !== null).join(', ') || null : null],
    ['Language', d?.language ?? null],
  ];
  const custom = (logs?.metadata ?? []).slice(0, 20).map(([key, value]): [string, string] => [key.slice(0, 60), (typeof value === 'string' ? value : JSON.stringify(value)).slice(0, 200)]);
  const known = rows.filter((row): row is [string, string] => row[1] !== null && row[1] !== '');
  return [...known, ...custom, ...(guest.name === null ? [] : [['Reported by', guest.name] as [string, string]]), ...(guest.reference === null ? [] : [['Reference', guest.reference] as [string, string]])];
}

export interface SuggestedStep {
  readonly text: string;
  readonly tMs: number;
  readonly click?: { readonly x: number; readonly y: number };
}

const DUPLICATE_WITHIN_MS = 1500;

function suggestion(event: LogEvent, viewport: { width: number; height: number } | null): (SuggestedStep & { reason: string }) | null {
  if (event.kind === 'action' && event.action === 'click') {
    const target = event.target.name ?? event.target.role ?? event.target.selector ?? 'element';
    const click = viewport !== null && event.x !== null && event.y !== null && viewport.width > 0 && viewport.height > 0
      ? { x: Math.min(1, Math.max(0, event.x / viewport.width)), y: Math.min(1, Math.max(0, event.y / viewport.height)) }
      : undefined;
    return { text: `Click ${target}`, tMs: event.t, reason: 'click', ...(click === undefined ? {} : { click }) };
  }
  if (event.kind === 'action' && event.action === 'submit') return { text: `Submit ${event.target.name ?? 'form'}`, tMs: event.t, reason: 'submit' };
  if (event.kind === 'navigation' && event.transition !== 'replace') return { text: `Go to ${event.title || event.url}`, tMs: event.t, reason: 'navigation' };
  if (event.kind === 'exception') return { text: event.message.slice(0, 120), tMs: event.t, reason: 'exception' };
  return null;
}

/** Steps from the clicks, submits, navigations and errors inside the recording, else from the speech. */
export function suggest_steps(logs: BugLogs | null, durationMs: number, speech: readonly { readonly startMs: number; readonly text: string }[]): SuggestedStep[] {
  const viewport = logs?.device.viewport ?? null;
  const events = logs?.events ?? null;
  const inside = events === null ? [] : events.of_kinds('action', 'navigation', 'exception').flatMap((i) => (events.time(i) <= durationMs ? [events.at(i)] : []));
  let found = inside.map((e) => suggestion(e, viewport)).filter((s) => s !== null);
  if (found.length === 0) found = speech.filter((s) => s.text.trim() !== '').map((s) => ({ text: s.text.trim().slice(0, 160), tMs: Math.round(s.startMs), reason: 'speech' }));
  found.sort((a, b) => a.tMs - b.tMs);
  const kept: typeof found = [];
  for (const step of found) {
    const last = kept.findLast((k) => k.reason === step.reason);
    if (last !== undefined && step.tMs - last.tMs < DUPLICATE_WITHIN_MS) continue;
    kept.push(step);
  }
  return kept.slice(0, 30).slice(0, 15).map(({ reason: _reason, ...step }) => step);
}

/** A new section's id from its label: lower-case words joined by "_", at most 40, starting with a letter. */
export function section_id(label: string): string {
  const id = label.normalize('NFKD').toLowerCase().replace(/[^a-z0-9]+/g, '_').replace(/^_+|_+$/g, '').slice(0, 40);
  return /^[a-z]/.test(id) ? id : `field_${id}`.slice(0, 40).replace(/_+$/, '');
}

export interface ReportForMarkdown {
  readonly title: string;
  readonly sections: readonly { readonly id: string; readonly label: string; readonly kind: string }[];
  readonly fields: Readonly<Record<string, string>>;
  readonly steps: readonly { readonly text: string; readonly tMs: number; readonly screenshotUrl: string | null }[];
  readonly environment: readonly [string, string][];
  readonly diagnostics: { readonly counts: Readonly<Record<'errors' | 'warnings' | 'failedRequests' | 'requests' | 'actions', number>>; readonly highlights: readonly { readonly tMs: number; readonly kind: string; readonly label: string; readonly detail: string }[] } | null;
  readonly videoLink: (seconds: number) => string;
}

const cell = (text: string) => text.replace(/\|/g, '\\|').replace(/\r?\n/g, ' ');

/** The report as a Markdown issue, sections in the format's order. */
export function markdown_issue(report: ReportForMarkdown): string {
  const lines = [`# ${report.title.trim() || 'Bug report'}`, ''];
  for (const section of report.sections) {
    const value = report.fields[section.id]?.trim() ?? '';
    if (section.kind === 'steps') {
      lines.push(`## ${section.label}`, '');
      if (report.steps.length === 0) lines.push('_No steps yet._');
      report.steps.forEach((step, i) => lines.push(`${i + 1}. [${m_ss(step.tMs)}](${report.videoLink(Math.floor(step.tMs / 1000))}) ${step.text}${step.screenshotUrl === null ? '' : ` ([screenshot](${step.screenshotUrl}))`}`));
    } else if (section.kind === 'environment') {
      const rows = report.environment.length > 0 ? report.environment : value.split('\n').flatMap((line): [string, string][] => {
        const at = line.indexOf(':');
        return at > 0 ? [[line.slice(0, at).trim(), line.slice(at + 1).trim()]] : [];
      });
      lines.push(`## ${section.label}`, '');
      if (rows.length === 0) lines.push('_Not recorded._');
      else lines.push('| | |', '| --- | --- |', ...rows.map(([k, v]) => `| ${cell(k)} | ${cell(v)} |`));
    } else if (section.kind === 'select' || section.kind === 'short_text') {
      lines.push(`**${section.label}:** ${value || '—'}`);
    } else {
      lines.push(`## ${section.label}`, '', value || '_—_');
    }
    lines.push('');
  }
  const d = report.diagnostics;
  if (d !== null) {
    lines.push('## Diagnostics', '', `${d.counts.errors} errors, ${d.counts.warnings} warnings, ${d.counts.failedRequests} failed of ${d.counts.requests} requests, ${d.counts.actions} actions.`, '');
    for (const h of d.highlights.slice(0, 10)) {
      const what = h.kind === 'request' ? `Failed request: \`${h.label.replace(/`/g, "'")}\`` : `Error: ${h.label.replace(/`/g, "'")}`;
      lines.push(`- [${m_ss(h.tMs)}](${report.videoLink(Math.floor(h.tMs / 1000))}) ${what}${h.detail === '' ? '' : ` (${h.detail})`}`);
    }
  }
  return `${lines.join('\n').replace(/\n{3,}/g, '\n\n').trim()}\n`;
}
