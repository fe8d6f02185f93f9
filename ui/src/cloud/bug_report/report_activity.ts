// What happened to a report, in words: who made it and the last things done to it, and the state
// of its recording's transcript.
import { count, fields, non_empty_text, read_records, text, type Fields } from '../../common/record_values';

const MINUTE_MS = 60_000;
const SHOWN_ACTIVITIES = 6;

export interface Activity {
  readonly kind: string;
  readonly byName: string;
  readonly detail: string | null;
  readonly at: number | null;
}

// The backend's activity kinds this page words; another kind is shown as it stands.
const ACTIVITY_WORDS: Readonly<Record<string, string>> = {
  ai_drafted: 'drafted with built-in AI',
  agent_drafted: 'drafted by an AI agent over MCP',
  marked_ready: 'marked it ready',
  shared_link: 'shared it with anyone who has the link',
  limited_team: 'limited it to the library',
};

/** "just now", "{n} min ago", "{n} hour(s) ago", "{n} day(s) ago", from whole minutes. */
export function activity_age(at: number, now: number): string {
  const minutes = Math.floor(Math.max(0, now - at) / MINUTE_MS);
  if (minutes < 1) return 'just now';
  if (minutes < 60) return `${minutes} min ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours} ${hours === 1 ? 'hour' : 'hours'} ago`;
  const days = Math.floor(hours / 24);
  return `${days} ${days === 1 ? 'day' : 'days'} ago`;
}

export function read_activity(entry: Fields): Activity | null {
  const kind = non_empty_text(entry.kind);
  return kind === null ? null : { kind, byName: non_empty_text(entry.byName) ?? 'Someone', detail: non_empty_text(entry.detail), at: count(entry.at) };
}

/** The activity line: the creation, then the last six activities, each with its age. */
export function activity_lines(page: { readonly createdBy: string | null; readonly sourceLabel: string | null; readonly createdAt: number | null; readonly activity: readonly Activity[] }, now: number): readonly string[] {
  const created = `${page.createdBy ?? 'Someone'} created this report via ${page.sourceLabel ?? 'a recording link'}${page.createdAt === null ? '' : ` · ${activity_age(page.createdAt, now)}`}`;
  const later = page.activity.slice(-SHOWN_ACTIVITIES).map((a) => `${a.byName} ${ACTIVITY_WORDS[a.kind] ?? a.kind}${a.detail === null ? '' : ` (${a.detail})`}${a.at === null ? '' : ` · ${activity_age(a.at, now)}`}`);
  return [created, ...later];
}

export interface TranscriptSegment {
  readonly startMs: number;
  readonly text: string;
}

export type Transcript = { readonly kind: 'segments'; readonly segments: readonly TranscriptSegment[] } | { readonly kind: 'note'; readonly text: string };

const TRANSCRIPT_NOTES: Readonly<Record<string, string>> = {
  running: 'Transcription is still running…',
  too_long: 'This recording is longer than the transcription limit.',
  failed: "Transcription couldn't be completed for this recording.",
};
const NO_TRANSCRIPT = "No transcript for this recording. Nothing was said, or transcription isn't set up.";

/** The transcript of the report page's reply: its segments with text, else what to say of it. */
export function read_transcript(value: unknown): Transcript {
  const transcript = fields(value);
  const segments = read_records(transcript?.segments, (s) => {
    const startMs = count(s.startMs) ?? count(s.start);
    const words = text(s.text)?.trim() ?? '';
    return startMs === null || words === '' ? null : { startMs, text: words };
  });
  if (segments.length > 0) return { kind: 'segments', segments };
  const status = non_empty_text(transcript?.status);
  return { kind: 'note', text: (status === null ? undefined : TRANSCRIPT_NOTES[status]) ?? NO_TRANSCRIPT };
}
