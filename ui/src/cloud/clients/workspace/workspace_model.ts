import { fields, list } from '../../../common/record_values';
import { brand_color } from '../dashboard_model';

type Fields = Readonly<Record<string, unknown>>;
const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const number = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
const moment = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);
const records = (value: unknown): Fields[] => list(value).flatMap((entry) => {
  const record = fields(entry);
  return record !== null && typeof record._id === 'string' && record._id !== '' ? [record] : [];
});

export type WorkspaceRole = 'owner' | 'manager' | 'editor' | 'viewer';

export interface WorkspaceDetail {
  readonly workspace: { readonly name: string; readonly client: string; readonly brandName: string; readonly brandColor: string; readonly archived: boolean; readonly revision: number; readonly templateId: unknown };
  readonly role: WorkspaceRole;
  readonly videos: readonly { readonly id: string; readonly title: string; readonly durationMs: number; readonly editRevision: number }[];
  readonly members: readonly { readonly id: string; readonly name: string; readonly email: string; readonly role: string; readonly revision: number }[];
  readonly invites: readonly { readonly id: string; readonly email: string; readonly role: string; readonly accepted: boolean; readonly revoked: boolean; readonly expiresAt: number | null }[];
  readonly events: readonly { readonly id: string; readonly detail: string; readonly actor: string; readonly at: number | null }[];
}

const ROLES: readonly WorkspaceRole[] = ['owner', 'manager', 'editor', 'viewer'];

/** The workspace as the detail query gives it; an unknown role of the caller is read as a viewer's. */
export function read_workspace_detail(answer: unknown): WorkspaceDetail | null {
  const record = fields(answer);
  const workspace = fields(record?.workspace);
  if (record === null || workspace === null) return null;
  const role = ROLES.find((one) => one === record.role) ?? 'viewer';
  return {
    workspace: {
      name: text(workspace.name) || 'Client workspace',
      client: text(workspace.client),
      brandName: text(workspace.brandName),
      brandColor: brand_color(workspace.brandColor),
      archived: workspace.archived === true,
      revision: number(workspace.revision),
      templateId: workspace.templateId ?? null,
    },
    role,
    videos: records(record.videos).map((video) => ({ id: video._id as string, title: text(video.title) || 'Untitled video', durationMs: number(video.durationMs), editRevision: number(video.editRevision) })),
    members: records(record.members).map((member) => ({ id: member._id as string, name: text(member.name), email: text(member.email), role: text(member.role) || text(member.effectiveRole), revision: number(member.revision) })),
    invites: records(record.invites).map((invite) => ({ id: invite._id as string, email: text(invite.email), role: text(invite.role), accepted: invite.acceptedBy !== undefined && invite.acceptedBy !== null, revoked: invite.revoked === true, expiresAt: moment(invite.expiresAt) })),
    events: records(record.events).map((event) => ({ id: event._id as string, detail: text(event.detail), actor: text(event.actor), at: moment(event.at) })),
  };
}

export interface WorkspaceRights {
  readonly manage: boolean;
  readonly edit: boolean;
  readonly owner: boolean;
}

/** What the caller may do: an archived workspace allows no managing and no editing. */
export function workspace_rights(role: WorkspaceRole, archived: boolean): WorkspaceRights {
  return {
    manage: !archived && (role === 'owner' || role === 'manager'),
    edit: !archived && role !== 'viewer',
    owner: role === 'owner',
  };
}

export type WorkspaceTab = 'reviews' | 'clients' | 'videos' | 'recordings' | 'deliveries' | 'team' | 'settings' | 'activity';

/** The tabs in their order; the saved clients only with reviews on and for those who may edit. */
export function workspace_tabs(reviewsOn: boolean, mayEdit: boolean): WorkspaceTab[] {
  return ['reviews', ...(reviewsOn && mayEdit ? (['clients'] as const) : []), 'videos', 'recordings', 'deliveries', 'team', 'settings', 'activity'];
}

export const tab_label = (tab: WorkspaceTab) => tab[0]!.toUpperCase() + tab.slice(1);

/** "3 teammates": the members and the owner; "1 teammate" when the owner is alone. */
export function teammates_text(members: number): string {
  return `${members + 1} ${members === 0 ? 'teammate' : 'teammates'}`;
}

const MB = 1_048_576;

/** "2.5 MB" from a megabyte up, else whole kilobytes rounded up. */
export function size_text(bytes: number): string {
  return bytes >= MB ? `${(bytes / MB).toFixed(1)} MB` : `${Math.ceil(bytes / 1024)} KB`;
}

export interface ReviewRound {
  readonly id: string;
  readonly number: number;
  readonly title: string;
  readonly captions: number;
  readonly hasTranscript: boolean;
  readonly assignee: string;
  readonly dueAt: number | null;
  readonly clientName: string;
  readonly stage: string;
  readonly current: boolean;
  readonly clientNote: string;
  readonly internalNote: string;
  readonly finalApprovedBy: string;
  readonly revision: number;
  readonly videoId: string;
  readonly reviewId: string | null;
}

export function read_rounds(answer: unknown): ReviewRound[] {
  return records(answer).map((round) => {
    const snapshot = fields(round.snapshot) ?? {};
    const transcript = snapshot.transcript;
    return {
      id: round._id as string,
      number: number(round.number) || 1,
      title: text(snapshot.title) || 'Untitled video',
      captions: list(snapshot.captions).length,
      hasTranscript: (typeof transcript === 'string' && transcript.trim() !== '') || (transcript !== null && typeof transcript === 'object'),
      assignee: text(round.assignee),
      dueAt: moment(round.dueAt),
      clientName: text(round.clientName),
      stage: text(round.stage) || 'internal',
      current: round.current !== false,
      clientNote: text(round.clientNote),
      internalNote: text(round.internalNote),
      finalApprovedBy: text(round.finalApprovedBy),
      revision: number(round.revision),
      videoId: text(round.videoId),
      reviewId: typeof round.reviewId === 'string' && round.reviewId !== '' ? round.reviewId : null,
    };
  });
}

/** A round is stale when its cut changed and it was not replaced by a newer one. */
export const round_is_stale = (round: Pick<ReviewRound, 'current' | 'stage'>) => !round.current && round.stage !== 'superseded';

export const ROUND_STEPS = ['internal', 'client', 'final', 'approved'] as const;

export interface WorkspaceReview {
  readonly id: string;
  readonly title: string;
  readonly number: number;
  readonly participants: readonly { readonly name: string; readonly status: string }[];
  readonly dueAt: number | null;
  readonly openComments: number;
  readonly stage: string;
}

export function read_workspace_reviews(answer: unknown): WorkspaceReview[] {
  return records(answer).map((review) => ({
    id: review._id as string,
    title: text(review.title) || 'Untitled video',
    number: number(review.number) || 1,
    participants: list(review.participants).flatMap((entry) => {
      const person = fields(entry);
      return person === null ? [] : [{ name: text(person.name), status: text(person.status) }];
    }),
    dueAt: moment(review.dueAt),
    openComments: number(review.openComments),
    stage: text(review.stage),
  }));
}

/** A participant as the workspace's review list names them: a tick once approved, a cross once they answered otherwise. */
export function participant_text(person: { readonly name: string; readonly status: string }): string {
  return `${person.name}${person.status === 'approved' ? ' ✓' : person.status !== 'pending' && person.status !== '' ? ' ✕' : ''}`;
}

export interface RecordingRequest {
  readonly id: string;
  readonly title: string;
  readonly recipient: string;
  readonly expiresAt: number | null;
  readonly maxFiles: number;
  readonly maxBytes: number;
  readonly revoked: boolean;
  readonly revision: number;
}

export interface Submission {
  readonly id: string;
  readonly filename: string;
  readonly status: string;
  readonly expectedBytes: number;
  readonly uploadedAt: number | null;
  readonly createdAt: number | null;
  readonly url: string | null;
  readonly revision: number;
}

export function read_requests(answer: unknown): { readonly requests: RecordingRequest[]; readonly submissions: Submission[] } {
  const record = fields(answer) ?? {};
  return {
    requests: records(record.requests).map((request) => ({
      id: request._id as string,
      title: text(request.title) || 'Recording request',
      recipient: text(request.recipient),
      expiresAt: moment(request.expiresAt),
      maxFiles: number(request.maxFiles),
      maxBytes: number(request.maxBytes),
      revoked: request.revoked === true,
      revision: number(request.revision),
    })),
    // A reserved submission is an upload that has not begun.
    submissions: records(record.submissions)
      .filter((submission) => submission.status !== 'reserved')
      .map((submission) => ({
        id: submission._id as string,
        filename: text(submission.filename) || 'footage',
        status: text(submission.status),
        expectedBytes: number(submission.expectedBytes),
        uploadedAt: moment(submission.uploadedAt),
        createdAt: moment(submission.createdAt),
        url: typeof submission.url === 'string' && submission.url !== '' ? submission.url : null,
        revision: number(submission.revision),
      })),
  };
}

export function request_state(request: Pick<RecordingRequest, 'revoked' | 'expiresAt'>, now: number): 'Closed' | 'Expired' | 'Open' {
  if (request.revoked) return 'Closed';
  return request.expiresAt !== null && request.expiresAt < now ? 'Expired' : 'Open';
}

/** The title footage gets in the client's library: its file name without the last extension. */
export function footage_title(filename: string): string {
  const dot = filename.lastIndexOf('.');
  return dot > 0 ? filename.slice(0, dot) : filename;
}

export interface DeliveryPack {
  readonly id: string;
  readonly title: string;
  readonly cut: number;
  readonly createdAt: number | null;
  readonly bytes: number;
  readonly current: boolean;
  readonly status: string;
  readonly error: string;
  readonly files: readonly { readonly name: string; readonly bytes: number }[];
  readonly roundId: string;
  readonly roundRevision: number | null;
  readonly downloadable: boolean;
}

export function read_packs(answer: unknown): DeliveryPack[] {
  return records(answer).map((pack) => ({
    id: pack._id as string,
    title: text(pack.title) || 'Delivery pack',
    cut: number(pack.cut) || 1,
    createdAt: moment(pack.createdAt),
    bytes: number(pack.bytes),
    current: pack.current !== false,
    status: text(pack.status),
    error: text(pack.error),
    files: list(pack.files).flatMap((entry) => {
      const file = fields(entry);
      return file === null ? [] : [{ name: text(file.name), bytes: number(file.bytes) }];
    }),
    roundId: text(pack.roundId),
    roundRevision: moment(pack.roundRevision),
    downloadable: pack.downloadable === true,
  }));
}

export const pack_badge = (pack: Pick<DeliveryPack, 'current' | 'status'>) => (pack.current ? pack.status.replace(/_/g, ' ') : 'Cut changed — review again');
