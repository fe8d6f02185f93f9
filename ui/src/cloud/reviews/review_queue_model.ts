/** A person taking part in a review, as its row draws them. */
export interface ReviewParticipant {
  readonly id: string;
  readonly name: string;
  readonly image: string | null;
  readonly internal: boolean;
  readonly status: string;
}

export interface ReviewRow {
  readonly id: string;
  readonly title: string;
  readonly stage: string;
  readonly number: number;
  readonly versionName: string | null;
  readonly dueAt: number | null;
  readonly createdByName: string | null;
  readonly changed: boolean;
  readonly openComments: number;
  readonly participants: readonly ReviewParticipant[];
  readonly waitingOnMe: boolean;
  readonly assignedToMe: boolean;
}

export interface ReviewNotification {
  readonly id: string;
  readonly reviewId: string | null;
  readonly title: string;
  readonly body: string;
  readonly createdAt: number | null;
  readonly read: boolean;
}

export interface ReviewQueue {
  readonly assigned: readonly ReviewRow[];
  readonly all: readonly ReviewRow[];
  readonly notifications: readonly ReviewNotification[];
  readonly unread: number;
}

type Fields = Record<string, unknown>;
const fields = (value: unknown): Fields => (typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Fields) : {});
const text = (value: unknown): string | null => (typeof value === 'string' && value.trim() !== '' ? value : null);
const number = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);
const list = (value: unknown): readonly unknown[] => (Array.isArray(value) ? value : []);

function read_participant(entry: unknown): ReviewParticipant | null {
  const record = fields(entry);
  const id = text(record._id);
  if (id === null) return null;
  return { id, name: text(record.name) ?? 'Reviewer', image: text(record.image), internal: record.kind === 'internal', status: text(record.status) ?? 'pending' };
}

function read_row(entry: unknown): ReviewRow | null {
  const record = fields(entry);
  const id = text(record._id);
  if (id === null) return null;
  return {
    id,
    title: text(record.title) ?? 'Untitled video',
    stage: text(record.stage) ?? 'internal',
    number: Math.max(1, Math.round(number(record.number) ?? 1)),
    versionName: record.versionId === 'main' || record.versionId === undefined ? null : text(record.versionName),
    dueAt: number(record.dueAt),
    createdByName: text(record.createdByName),
    changed: record.changed === true,
    openComments: Math.max(0, number(record.openComments) ?? 0),
    participants: list(record.participants).map(read_participant).filter((one) => one !== null),
    waitingOnMe: record.waitingOnMe === true,
    assignedToMe: record.assignedToMe === true,
  };
}

function read_notification(entry: unknown): ReviewNotification | null {
  const record = fields(entry);
  const id = text(record._id);
  if (id === null) return null;
  return { id, reviewId: text(record.reviewId), title: text(record.title) ?? 'Review', body: typeof record.body === 'string' ? record.body : '', createdAt: number(record.createdAt), read: record.read === true };
}

/** The backend's queue with every malformed entry left out. */
export function read_review_queue(answer: unknown): ReviewQueue {
  const record = fields(answer);
  return {
    assigned: list(record.assigned).map(read_row).filter((row) => row !== null),
    all: list(record.all).map(read_row).filter((row) => row !== null),
    notifications: list(record.notifications).map(read_notification).filter((one) => one !== null),
    unread: Math.max(0, Math.round(number(record.unread) ?? 0)),
  };
}

export type StageFilter = 'open' | 'internal' | 'client' | 'changes' | 'approved' | 'all';

export const STAGE_FILTERS: readonly { readonly key: StageFilter; readonly label: string; readonly stages: readonly string[] }[] = [
  { key: 'open', label: 'Open', stages: ['internal', 'client', 'final'] },
  { key: 'internal', label: 'Awaiting internal', stages: ['internal'] },
  { key: 'client', label: 'With client', stages: ['client', 'final'] },
  { key: 'changes', label: 'Changes requested', stages: ['changes_requested'] },
  { key: 'approved', label: 'Approved', stages: ['approved'] },
  { key: 'all', label: 'All', stages: ['internal', 'client', 'final', 'approved', 'changes_requested', 'canceled', 'superseded'] },
];

/** The reviews a stage filter holds, in the queue's order. */
export function reviews_in(filter: StageFilter, rows: readonly ReviewRow[]): ReviewRow[] {
  const stages = STAGE_FILTERS.find((one) => one.key === filter)?.stages ?? [];
  return rows.filter((row) => stages.includes(row.stage));
}

/** "Waiting on you": the queue's word in "Assigned to me"; in "All reviews" a review assigned to the user still in internal review. */
export function waits_on_me(row: ReviewRow, tab: 'assigned' | 'all'): boolean {
  return tab === 'assigned' ? row.waitingOnMe : row.assignedToMe && row.stage === 'internal';
}

/** "Round 2 · Vertical cut · Due Mar 9 · Sent by Ada · edited since". */
export function review_meta(row: ReviewRow, due: string): string {
  return [`Round ${row.number}`, row.versionName, due, row.createdByName === null ? null : `Sent by ${row.createdByName}`, row.changed ? 'edited since' : null].filter((part) => part !== null).join(' · ');
}

/** "{decided}/{participants}": those whose status is no longer pending. */
export function decided_text(row: ReviewRow): string {
  return `${row.participants.filter((one) => one.status !== 'pending').length}/${row.participants.length}`;
}

/** A participant's avatar title: "Ada: changes requested" with the first "_" as a space. */
export function participant_title(participant: ReviewParticipant): string {
  return `${participant.name}: ${participant.status.replace('_', ' ')}`;
}
