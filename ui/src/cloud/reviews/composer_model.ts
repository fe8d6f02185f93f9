import { fields, list } from '../../common/record_values';
import { type ParsedContact, parse_contacts } from './contact_parser';
import type { SavedClient } from './saved_clients_model';

/** A teammate who may review internally, as the composer's query lists them. */
export interface Candidate {
  readonly ref: string;
  readonly name: string;
  readonly email: string;
  readonly role: string;
  readonly image: string | null;
  readonly available: boolean;
  readonly reason: string;
  readonly needsShare: boolean;
  readonly source: string;
}

export interface ComposerVersion {
  readonly versionId: string;
  readonly name: string;
  readonly kind: string;
  readonly isDefault: boolean;
}

export type Composer =
  | { readonly ok: false; readonly denied: string }
  | {
      readonly ok: true;
      readonly workspace: { readonly id: string; readonly name: string; readonly archived: boolean } | null;
      readonly defaultVersionId: string | null;
      readonly versions: readonly ComposerVersion[];
      readonly openReviews: readonly { readonly id: string; readonly number: number; readonly versionId: string }[];
      readonly candidates: readonly Candidate[];
      readonly emailConfigured: boolean;
      readonly notReady: string | null;
      readonly editRevision: number;
    };

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const number = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
const COULD_NOT_READ = 'Vantorix sent reviewers this screen could not read. Try again later.';

/** The composer's query answer; a refusal, or an answer that is not a record, sends nothing. */
export function read_composer(answer: unknown): Composer {
  const record = fields(answer);
  if (record === null) return { ok: false, denied: COULD_NOT_READ };
  if (record.ok !== true) return { ok: false, denied: text(record.denied) || COULD_NOT_READ };
  const workspace = fields(record.workspace);
  return {
    ok: true,
    workspace: workspace !== null && typeof workspace._id === 'string' ? { id: workspace._id, name: text(workspace.name), archived: workspace.archived === true } : null,
    defaultVersionId: typeof record.defaultVersionId === 'string' && record.defaultVersionId !== '' ? record.defaultVersionId : null,
    versions: list(record.versions).flatMap((entry) => {
      const version = fields(entry);
      return version !== null && typeof version.versionId === 'string' ? [{ versionId: version.versionId, name: text(version.name) || version.versionId, kind: text(version.kind), isDefault: version.isDefault === true }] : [];
    }),
    openReviews: list(record.openReviews).flatMap((entry) => {
      const review = fields(entry);
      return review !== null && typeof review._id === 'string' ? [{ id: review._id, number: number(review.number), versionId: text(review.versionId) || 'main' }] : [];
    }),
    candidates: list(record.candidates).flatMap((entry) => {
      const one = fields(entry);
      if (one === null || typeof one.ref !== 'string' || one.ref === '') return [];
      const image = typeof one.image === 'string' && one.image !== '' ? one.image : null;
      return [{ ref: one.ref, name: text(one.name), email: text(one.email), role: text(one.role), image, available: one.available !== false, reason: text(one.reason), needsShare: one.needsShare === true, source: text(one.source) }];
    }),
    emailConfigured: record.emailConfigured === true,
    notReady: typeof record.notReady === 'string' && record.notReady.trim() !== '' ? record.notReady : null,
    editRevision: number(record.editRevision),
  };
}

/** "Launch (clip) · default" in the version choice. */
export function version_label(version: ComposerVersion): string {
  return `${version.name}${version.kind === 'clip' ? ' (clip)' : ''}${version.isDefault ? ' · default' : ''}`;
}

/** The newest open round of the chosen version (of any version in a workspace), which sending replaces. */
export function open_round(reviews: readonly { readonly id: string; readonly number: number; readonly versionId: string }[], versionId: string, inWorkspace: boolean) {
  const open = reviews.filter((review) => inWorkspace || review.versionId === versionId);
  return open[open.length - 1] ?? null;
}

/** Every word of the search occurs, ignoring case, in what the person is known by. */
export function person_matches(known: readonly string[], search: string): boolean {
  const haystack = known.join(' ').toLowerCase();
  return search.toLowerCase().split(/\s+/).filter((word) => word !== '').every((word) => haystack.includes(word));
}

const SOURCES: Readonly<Record<string, string>> = { workspace: 'Workspace', self: 'You', you: 'You', organization: 'Organization', org: 'Organization' };

/** The right-hand words of a teammate's row: the role and where the access comes from, or why it is not offered. */
export function candidate_note(candidate: Candidate): string {
  const where = candidate.available && !candidate.needsShare ? (SOURCES[candidate.source.toLowerCase()] ?? candidate.source) : candidate.reason;
  return [candidate.role, where].filter((part) => part !== '').join(' · ');
}

/** A saved reviewer the client picker offers, with the list it came from. */
export interface ContactOption {
  readonly id: string;
  readonly name: string;
  readonly email: string;
  readonly company: string;
  readonly role: string;
  readonly scope: 'workspace' | 'library';
}

/** The workspace's reviewers first, then the library's whose address is not listed yet. */
export function merge_contacts(workspace: readonly SavedClient[], library: readonly SavedClient[]): ContactOption[] {
  const options: ContactOption[] = workspace.map((one) => ({ ...one, scope: 'workspace' }));
  const listed = new Set(options.map((one) => one.email.toLowerCase()));
  for (const one of library) {
    if (listed.has(one.email.toLowerCase())) continue;
    listed.add(one.email.toLowerCase());
    options.push({ ...one, scope: 'library' });
  }
  return options;
}

export interface PickedClient {
  readonly contactId?: string;
  readonly name: string;
  readonly email: string;
  readonly company?: string;
  readonly role?: string;
  readonly save: boolean;
}

export function picked_saved(contact: ContactOption): PickedClient {
  return { contactId: contact.id, name: contact.name || contact.email, email: contact.email.toLowerCase(), ...(contact.company === '' ? {} : { company: contact.company }), save: false };
}

/** Adds parsed contacts: a saved address as that contact, others as new ones to save; picked addresses are skipped. */
export function add_clients(picked: readonly PickedClient[], parsed: readonly ParsedContact[], saved: readonly ContactOption[]): PickedClient[] {
  const next = [...picked];
  const taken = new Set(picked.map((one) => one.email.toLowerCase()));
  for (const contact of parsed) {
    if (taken.has(contact.email)) continue;
    taken.add(contact.email);
    const known = saved.find((one) => one.email.toLowerCase() === contact.email);
    next.push(known === undefined ? { ...contact, save: true } : picked_saved(known));
  }
  return next;
}

/** The new contact the typed text offers to add: its address neither saved nor picked. */
export function offered_contact(search: string, picked: readonly PickedClient[], saved: readonly ContactOption[]): ParsedContact | null {
  const contact = parse_contacts(search)[0];
  if (contact === undefined) return null;
  const known = (one: { readonly email: string }) => one.email.toLowerCase() === contact.email;
  return picked.some(known) || saved.some(known) ? null : contact;
}

/** Pasted text that holds a list of people: a line break, comma or semicolon, and an at sign. */
export function is_pasted_list(text: string): boolean {
  return /[\n\r,;]/.test(text) && text.includes('@');
}

/** The local date-time field's value in Unix ms; null when empty or unreadable. */
export function due_ms(field: string): number | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/.exec(field);
  if (match === null) return null;
  const [, year, month, day, hour, minute] = match.map(Number) as [number, number, number, number, number, number];
  const at = new Date(year, month - 1, day, hour, minute).getTime();
  return Number.isFinite(at) ? at : null;
}

export interface ComposerForm {
  readonly versionId: string;
  readonly teammates: readonly Candidate[];
  readonly clients: readonly PickedClient[];
  readonly message: string;
  readonly due: string;
  readonly sendEmail: boolean;
  readonly remind: boolean;
  readonly share: boolean;
}

/** The teammates picked who cannot see the video yet. */
export const needing_share = (form: Pick<ComposerForm, 'teammates'>) => form.teammates.filter((one) => one.needsShare);

/** Whether "Send for review" may be pressed with this form and this answer of the composer. */
export function can_send(form: ComposerForm, composer: Composer | null, inWorkspace: boolean): boolean {
  if (composer === null || !composer.ok || composer.notReady !== null) return false;
  if (form.teammates.length === 0 && form.clients.length === 0) return false;
  if (inWorkspace && (form.clients.length === 0 || due_ms(form.due) === null)) return false;
  if (composer.workspace?.archived === true) return false;
  return needing_share(form).length === 0 || form.share;
}

/** The arguments of the send: in a workspace the action's, else the mutation's. */
export function send_args(videoId: string, form: ComposerForm, composer: Extract<Composer, { ok: true }>, inWorkspace: boolean): Record<string, unknown> {
  const dueAt = due_ms(form.due);
  const message = form.message.trim();
  const common = {
    internal: form.teammates.map((one) => one.ref),
    clients: form.clients.map((one) => ({ ...(one.contactId === undefined ? {} : { contactId: one.contactId }), name: one.name, email: one.email, ...(one.company === undefined || one.company === '' ? {} : { company: one.company }), save: one.save })),
    ...(message === '' ? {} : { message }),
    ...(dueAt === null ? {} : { remindBeforeDue: form.remind }),
    sendEmail: form.sendEmail,
    ...(needing_share(form).length > 0 ? { shareWithReviewers: form.share } : {}),
    ...(dueAt === null ? {} : { dueAt }),
  };
  return inWorkspace ? { videoId, expectedRevision: composer.editRevision, ...common } : { videoId, versionId: form.versionId, ...common };
}

export interface SentReview {
  readonly stage: string;
  readonly reviewId: string;
  readonly links: readonly { readonly participantId: string; readonly token: string; readonly name: string; readonly email: string }[];
  readonly emailed: boolean;
}

/** The send's reply with whether the clients were e-mailed their links. */
export function read_sent(reply: unknown, emailOn: boolean): SentReview {
  const record = fields(reply) ?? {};
  const stage = record.stage === 'internal' ? 'internal' : 'client';
  return {
    stage,
    reviewId: text(record.reviewId),
    links: list(record.links).flatMap((entry) => {
      const link = fields(entry);
      return link !== null && typeof link.token === 'string' && link.token !== '' ? [{ participantId: text(link.participantId), token: link.token, name: text(link.name), email: text(link.email) }] : [];
    }),
    emailed: emailOn && stage === 'client',
  };
}

/** The failed send's sentence: the backend's own data, else the thrown message's first line, else the fallback. */
export function send_failure_text(error: unknown): string {
  const data: unknown = typeof error === 'object' && error !== null && 'data' in error ? error.data : undefined;
  if (typeof data === 'string' && data.trim() !== '') return data;
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  const markers = ['Uncaught ConvexError: ', 'Uncaught Error: '];
  const at = Math.max(...markers.map((marker) => (message.lastIndexOf(marker) === -1 ? -1 : message.lastIndexOf(marker) + marker.length)));
  const line = (at === -1 ? message : message.slice(at)).split('\n')[0]?.trim() ?? '';
  return line === '' ? 'Could not send for review' : line;
}

/** The heading and text over the sent review's links. */
export function confirmation_texts(sent: SentReview): { readonly heading: string; readonly text: string } {
  if (sent.stage === 'internal') {
    return {
      heading: 'Sent to your team for internal review',
      text: sent.links.length > 0 ? 'Clients get their link once internal review approves it. You can copy their links now too.' : 'Your teammates have it in their review queue.',
    };
  }
  return { heading: 'Sent to the client', text: sent.emailed ? 'Each client got an email with their private link. No account needed.' : 'Copy each private link below and send it yourself.' };
}
