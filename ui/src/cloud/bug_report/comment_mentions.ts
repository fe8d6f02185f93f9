// Mentions in a report's comments: the "@" being typed, the members it may name, and which of the
// chosen members the text still names when it is posted.

export const COMMENT_LIMIT = 4000;
const MEMBERS_LISTED = 6;
// "@" at the start or after white space, then up to 40 letters, digits, ".", "_" or "-", up to the caret.
const TYPED_MENTION = /(^|\s)@([\p{L}\p{N}._-]{0,40})$/u;

export interface Member {
  readonly userId: string;
  readonly name: string;
  readonly email: string;
}

export interface TypedMention {
  /** Where the "@" is. */
  readonly start: number;
  readonly query: string;
}

/** The mention being typed just before the caret, or null. */
export function typed_mention(text: string, caret: number): TypedMention | null {
  const found = TYPED_MENTION.exec(text.slice(0, caret));
  if (found === null) return null;
  const query = found[2] ?? '';
  return { start: caret - query.length - 1, query };
}

/** Up to six members whose name or e-mail holds what was typed, in the list's order. */
export function members_matching(members: readonly Member[], query: string): readonly Member[] {
  const wanted = query.toLowerCase();
  return members.filter((m) => m.name.toLowerCase().includes(wanted) || m.email.toLowerCase().includes(wanted)).slice(0, MEMBERS_LISTED);
}

/** The text with the typed mention replaced by "@{name} ", and the caret after it. */
export function put_mention(text: string, caret: number, mention: TypedMention, member: Member): { readonly text: string; readonly caret: number } {
  const inserted = `@${member.name} `;
  return { text: text.slice(0, mention.start) + inserted + text.slice(caret), caret: mention.start + inserted.length };
}

/** The ids of the chosen members whose "@{name}" the text still holds, each once. */
export function mentioned_ids(text: string, chosen: readonly Member[]): readonly string[] {
  return [...new Set(chosen.filter((m) => text.includes(`@${m.name}`)).map((m) => m.userId))];
}

export type BodyPiece = { readonly text: string; readonly mention: boolean };

/** A posted comment's text in pieces, the mentions of named members marked, for drawing as text. */
export function body_pieces(body: string, names: readonly string[]): readonly BodyPiece[] {
  const marks = names.filter((n) => n !== '').map((n) => `@${n}`);
  if (marks.length === 0) return [{ text: body, mention: false }];
  // Longest first, so "@Ann Lee" wins over "@Ann".
  const pattern = new RegExp(
    `(${marks
      .sort((a, b) => b.length - a.length)
      .map((m) => m.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'))
      .join('|')})`,
  );
  return body
    .split(pattern)
    .filter((piece) => piece !== '')
    .map((piece) => ({ text: piece, mention: marks.includes(piece) }));
}
