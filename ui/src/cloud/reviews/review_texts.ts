export type BadgeTone = 'primary' | 'warning' | 'success' | 'danger' | 'neutral';

const STAGES: Readonly<Record<string, { readonly label: string; readonly tone: BadgeTone }>> = {
  internal: { label: 'Awaiting internal', tone: 'primary' },
  client: { label: 'With client', tone: 'primary' },
  final: { label: 'Final sign-off', tone: 'warning' },
  approved: { label: 'Approved', tone: 'success' },
  changes_requested: { label: 'Changes requested', tone: 'danger' },
  canceled: { label: 'Canceled', tone: 'neutral' },
  superseded: { label: 'Replaced by a newer round', tone: 'neutral' },
};

/** A review's stage badge; an unknown stage reads with spaces for underscores. */
export function review_stage_badge(stage: string): { readonly label: string; readonly tone: BadgeTone } {
  return STAGES[stage] ?? { label: stage.replace(/_/g, ' '), tone: 'neutral' };
}

const DAY_MS = 86_400_000;

/** "No due date", "Overdue · Mar 4", "Due Tue 5:00 PM" within a day, else "Due Mar 9", in the locale and zone given. */
export function due_text(dueAt: number | null | undefined, now: number, locale?: string, timeZone?: string): string {
  if (typeof dueAt !== 'number' || !Number.isFinite(dueAt)) return 'No due date';
  const zone = timeZone === undefined ? {} : { timeZone };
  const monthDay = new Intl.DateTimeFormat(locale, { month: 'short', day: 'numeric', ...zone }).format(dueAt);
  if (dueAt < now) return `Overdue · ${monthDay}`;
  if (Math.round((dueAt - now) / DAY_MS) <= 1) return `Due ${new Intl.DateTimeFormat(locale, { weekday: 'short', hour: 'numeric', minute: '2-digit', ...zone }).format(dueAt)}`;
  return `Due ${monthDay}`;
}

const counted = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

/** What sending will do: "Internal review first (2 teammates), then 1 client, then your final sign-off." */
export function review_summary(teammates: number, clients: number, inWorkspace: boolean): string {
  const ending = inWorkspace ? ', then your final sign-off' : '';
  if (teammates > 0) return `Internal review first (${counted(teammates, 'teammate')})${clients > 0 ? `, then ${counted(clients, 'client')}` : ''}${ending}.`;
  if (clients > 0) return `Straight to ${counted(clients, 'client')}${ending}.`;
  return 'Pick at least one teammate or client.';
}

const two = (value: number) => String(value).padStart(2, '0');

/** The due field's first value: three days from now at 17:00 local time, as a local date-time field writes it. */
export function default_due_field(now: Date): string {
  const due = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 3, 17, 0);
  return `${due.getFullYear()}-${two(due.getMonth() + 1)}-${two(due.getDate())}T17:00`;
}

/** The initials of an avatar: first letters of the first and last word; "?" without a name. */
export function initials(name: string): string {
  const words = name.trim().split(/\s+/).filter((word) => word !== '');
  if (words.length === 0) return '?';
  const first = words[0]!;
  const last = words.length > 1 ? words[words.length - 1]! : '';
  return `${[...first][0] ?? ''}${last === '' ? '' : ([...last][0] ?? '')}`.toUpperCase();
}
