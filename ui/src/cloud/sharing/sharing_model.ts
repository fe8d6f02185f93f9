import type { ItemAudience } from '../../common/cloud/item_visibility';
import { read_item_audience } from '../../common/cloud/item_visibility';
import { non_empty_text } from '../../common/record_values';
import type { SharingKind } from '../../common/cloud/item_sharing';

/** The kind as sentences name it. */
export const KIND_NAMES: Readonly<Record<SharingKind, string>> = { video: 'video', screenshot: 'screenshot', sop: 'guide', doc: 'article' };

export interface LevelText {
  readonly level: ItemAudience;
  readonly title: string;
  readonly description: string;
}

/** The levels in the order shown. */
export const LEVELS: readonly LevelText[] = [
  { level: 'private', title: 'Only me', description: "Only you. Organization admins can't see it." },
  { level: 'people', title: 'Specific people', description: 'People you choose in this organization.' },
  { level: 'workspace', title: 'Client workspace', description: 'Members of the client workspaces you choose.' },
  { level: 'org', title: 'Everyone in the organization', description: 'Every member of this organization.' },
];

export interface SharedPerson {
  readonly userId: string;
  readonly name: string | null;
  readonly left: boolean;
}

export interface SharedWorkspace {
  readonly id: string;
  readonly name: string;
  readonly archived: boolean;
}

/** An item's sharing record, as `itemSharing:get` gives it. */
export interface SharingRecord {
  readonly library: 'personal' | 'org';
  readonly visibility: ItemAudience;
  readonly canChange: boolean;
  readonly isCreator: boolean;
  readonly createdBy: string | null;
  readonly enabled: boolean;
  readonly published: boolean;
  readonly people: readonly SharedPerson[];
  readonly workspaces: readonly SharedWorkspace[];
}

export interface Member {
  readonly userId: string;
  readonly name: string | null;
  readonly email: string | null;
  readonly role: string | null;
  readonly isMe: boolean;
}

export interface WorkspaceChoice {
  readonly id: string;
  readonly name: string;
  readonly client: string | null;
}

/** What may be chosen, as `itemSharing:options` gives it. */
export interface SharingOptions {
  readonly members: readonly Member[];
  readonly workspaces: readonly WorkspaceChoice[];
}

type Fields = Readonly<Record<string, unknown>>;

function fields(value: unknown): Fields | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Fields) : null;
}

function entries<T>(value: unknown, read: (entry: Fields) => T | null): readonly T[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry: unknown) => {
    const record = fields(entry);
    const read_entry = record === null ? null : read(record);
    return read_entry === null ? [] : [read_entry];
  });
}

/** The record of an answer; null for one that is no record. An unknown level reads as "private", the narrowest. */
export function read_sharing_record(answer: unknown): SharingRecord | null {
  const record = fields(answer);
  if (record === null) return null;
  return {
    library: record.library === 'org' ? 'org' : 'personal',
    visibility: read_item_audience(record.visibility) ?? 'private',
    canChange: record.canChange === true,
    isCreator: record.isCreator === true,
    createdBy: non_empty_text(record.createdBy),
    enabled: record.enabled === true,
    published: record.published === true,
    people: entries(record.people, (person) => {
      const userId = non_empty_text(person.userId);
      return userId === null ? null : { userId, name: non_empty_text(person.name), left: person.left === true };
    }),
    workspaces: entries(record.workspaces, (workspace) => {
      const id = non_empty_text(workspace.id);
      return id === null ? null : { id, name: non_empty_text(workspace.name) ?? id, archived: workspace.archived === true };
    }),
  };
}

export function read_sharing_options(answer: unknown): SharingOptions {
  const record = fields(answer) ?? {};
  return {
    members: entries(record.members, (member) => {
      const userId = non_empty_text(member.userId);
      return userId === null
        ? null
        : { userId, name: non_empty_text(member.name), email: non_empty_text(member.email), role: non_empty_text(member.role), isMe: member.isMe === true };
    }),
    workspaces: entries(record.workspaces, (workspace) => {
      const id = non_empty_text(workspace.id);
      return id === null ? null : { id, name: non_empty_text(workspace.name) ?? id, client: non_empty_text(workspace.client) };
    }),
  };
}

/** The viewer is an admin when the options list them as one. */
export function viewer_is_admin(options: SharingOptions | null): boolean {
  return options?.members.some((member) => member.isMe && member.role === 'admin') ?? false;
}

/** The description of a level as this viewer reads it. */
export function level_description(level: LevelText, record: SharingRecord): string {
  if (level.level !== 'private' || record.isCreator) return level.description;
  return `Only ${record.createdBy ?? 'the person who made it'}. Organization admins, you included, can't see it.`;
}

export const PERSONAL_LOCK = 'Your personal library is only you.';

/** Why the viewer cannot change who sees the item; null when they can. */
export function lock_message(record: SharingRecord, admin: boolean, kind: SharingKind): string | null {
  if (record.canChange) return null;
  if (record.library === 'personal') return PERSONAL_LOCK;
  if (!record.enabled) return 'Item visibility is turned off for this installation.';
  if (!record.isCreator && !admin) {
    const who = record.createdBy === null ? `the person who made this ${KIND_NAMES[kind]}` : `${record.createdBy}, who made this ${KIND_NAMES[kind]},`;
    return `Only ${who} or an organization admin can change who sees it.`;
  }
  return "You have a read-only seat in this organization, so you can't change who sees this.";
}

export const PUBLISHED_REASON = "Only me isn't available while this article is published in the knowledge base. Unpublish it first.";
export const PUBLISHED_NOTE = "This article is published in the knowledge base, so Only me isn't available until you unpublish it.";

/** The one level that may be unavailable: "private" for a published article. */
export function unavailable_level(record: SharingRecord, kind: SharingKind): ItemAudience | null {
  return kind === 'doc' && record.published ? 'private' : null;
}

/** What the editor holds: a level and the people and workspaces chosen for it. */
export interface SharingChoice {
  readonly level: ItemAudience;
  readonly people: ReadonlySet<string>;
  readonly workspaces: ReadonlySet<string>;
}

/** The stored level, without the people who left and the archived workspaces. */
export function start_choice(record: SharingRecord): SharingChoice {
  return {
    level: record.visibility,
    people: new Set(record.people.filter((person) => !person.left).map((person) => person.userId)),
    workspaces: new Set(record.workspaces.filter((workspace) => !workspace.archived).map((workspace) => workspace.id)),
  };
}

function same_set(chosen: ReadonlySet<string>, stored: readonly string[]): boolean {
  return chosen.size === new Set(stored).size && stored.every((id) => chosen.has(id));
}

/** Changed from the stored record, departed people and archived workspaces counting as stored: saving removes them. */
export function is_changed(record: SharingRecord, choice: SharingChoice): boolean {
  if (choice.level !== record.visibility) return true;
  if (choice.level === 'people') return !same_set(choice.people, record.people.map((person) => person.userId));
  if (choice.level === 'workspace') return !same_set(choice.workspaces, record.workspaces.map((workspace) => workspace.id));
  return false;
}

/** Why the choice cannot be saved; null when it can. */
export function invalid_message(choice: SharingChoice): string | null {
  if (choice.level === 'people' && choice.people.size === 0) return 'Choose at least one person to share with.';
  if (choice.level === 'workspace' && choice.workspaces.size === 0) return 'Choose at least one client workspace to share with.';
  return null;
}

/** The arguments of `itemSharing:set` for the choice. */
export function sharing_set_args(kind: SharingKind, id: string, choice: SharingChoice): Readonly<Record<string, unknown>> {
  return {
    kind,
    id,
    visibility: choice.level,
    ...(choice.level === 'people' ? { people: [...choice.people] } : {}),
    ...(choice.level === 'workspace' ? { workspaceIds: [...choice.workspaces] } : {}),
  };
}

/** Whether the public-link switch is usable for this viewer. */
export function public_link_usable(itemVisibilityOn: boolean, record: SharingRecord | null, admin: boolean): boolean {
  return !itemVisibilityOn || record === null || record.canChange || record.isCreator || admin;
}

const PUBLIC_PATHS: Readonly<Record<Exclude<SharingKind, 'doc'>, string>> = { video: 'v', screenshot: 's', sop: 'p' };

/** The public address of an item's share token; null without a token. */
export function public_address(origin: string, kind: Exclude<SharingKind, 'doc'>, token: string | null): string | null {
  if (token === null || token === '') return null;
  return `${origin.replace(/\/$/, '')}/${PUBLIC_PATHS[kind]}/${encodeURIComponent(token)}`;
}

/** A guide's public-link state as a sentence. */
export function guide_link_status(access: unknown): string {
  if (access === 'private') return 'Off. Only people in your library can open it.';
  if (access === 'password') return 'On, with a password.';
  return 'On. Anyone with the link can open it.';
}

/** A case-insensitive match of the trimmed search in any of the texts; an empty search matches everything. */
export function matches_search(search: string, texts: readonly (string | null)[]): boolean {
  const needle = search.trim().toLowerCase();
  return needle === '' || texts.some((text) => text !== null && text.toLowerCase().includes(needle));
}
