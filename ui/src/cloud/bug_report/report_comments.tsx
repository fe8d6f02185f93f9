import { Trash2 } from 'lucide-react';
import { useMemo, useRef, useState } from 'react';
import type { BackendClient } from '../../common/cloud/backend_client';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { count, list, non_empty_text, read_records, text, type Fields } from '../../common/record_values';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { Textarea } from '../../common/ui/field';
import { body_pieces, COMMENT_LIMIT, members_matching, mentioned_ids, put_mention, typed_mention, type Member, type TypedMention } from './comment_mentions';
import { m_ss } from './report_text';

export interface ReportComment {
  readonly id: string;
  readonly authorName: string;
  readonly createdAt: number | null;
  readonly tMs: number | null;
  readonly body: string;
  readonly mentions: readonly string[];
  readonly canDelete: boolean;
}

function read_comment(entry: Fields): ReportComment | null {
  const id = non_empty_text(entry._id);
  if (id === null) return null;
  return {
    id,
    authorName: non_empty_text(entry.authorName) ?? 'Someone',
    createdAt: count(entry.createdAt),
    tMs: count(entry.tMs),
    body: text(entry.body) ?? '',
    mentions: read_records(entry.mentions, (m) => non_empty_text(m.name)),
    canDelete: entry.canDelete === true,
  };
}

function read_member(entry: Fields): Member | null {
  const userId = non_empty_text(entry.userId);
  const name = non_empty_text(entry.name);
  return userId === null || name === null ? null : { userId, name, email: text(entry.email) ?? '' };
}

const when = (ms: number) => new Date(ms).toLocaleString('en-US', { month: 'short', day: 'numeric', hour: 'numeric', minute: '2-digit' });

/** The report's comments, live; they load apart from the report, so the page stands when they fail. */
export function useReportComments(client: BackendClient, reportId: string): { readonly failed: boolean; readonly comments: readonly ReportComment[] } {
  const query = useOptionalQuery(client, 'bugReports:comments', { reportId });
  return { failed: query.status === 'failed', comments: query.status === 'answered' ? read_records(query.answer, read_comment) : [] };
}

export interface ReportCommentsProps {
  readonly reportId: string;
  readonly comments: readonly ReportComment[];
  readonly failed: boolean;
  readonly playheadMs: number;
  readonly onSeek: (ms: number) => void;
}

/** The report's comments, with mentions of members and times in the recording, and the box to write one. */
export function ReportComments({ reportId, comments, failed, playheadMs, onSeek }: ReportCommentsProps) {
  const client = useBackendClient();
  const runner = useActionRunner();
  // The members load apart from the report too: without them no names are offered after "@".
  const membersQuery = useOptionalQuery(client, 'bugReports:members');
  const membersAnswer = membersQuery.status === 'answered' ? membersQuery.answer : null;
  const members = useMemo(() => read_records(list(membersAnswer), read_member), [membersAnswer]);
  const [body, setBody] = useState('');
  const [atTime, setAtTime] = useState(false);
  const [chosen, setChosen] = useState<readonly Member[]>([]);
  const [typing, setTyping] = useState<{ readonly mention: TypedMention; readonly caret: number } | null>(null);
  const field = useRef<HTMLTextAreaElement>(null);
  const offered = typing === null ? [] : members_matching(members, typing.mention.query);

  const follow = (value: string, caret: number) => {
    setBody(value.slice(0, COMMENT_LIMIT));
    const mention = typed_mention(value, caret);
    setTyping(mention === null ? null : { mention, caret });
  };
  const pick = (member: Member) => {
    if (typing === null) return;
    const next = put_mention(body, typing.caret, typing.mention, member);
    setBody(next.text.slice(0, COMMENT_LIMIT));
    setChosen((all) => (all.some((m) => m.userId === member.userId) ? all : [...all, member]));
    setTyping(null);
    requestAnimationFrame(() => field.current?.setSelectionRange(next.caret, next.caret));
  };
  const post = async () => {
    if (body.trim() === '') return;
    const done = await runner.run(
      () => client.mutation('bugReports:addComment', { reportId, body, mentions: mentioned_ids(body, chosen), ...(atTime ? { tMs: Math.round(playheadMs) } : {}) }).then(() => true),
      undefined,
      () => "The comment couldn't be posted.",
    );
    if (done !== true) return;
    setBody('');
    setChosen([]);
    setTyping(null);
  };
  const remove = (commentId: string) =>
    runner.run(
      () => client.mutation('bugReports:deleteComment', { commentId }),
      undefined,
      () => "Couldn't delete.",
    );

  return (
    <section className="flex flex-col gap-3" aria-label="Comments" data-comments>
      {failed ? (
        <p className="text-sm text-danger">The comments couldn't be loaded.</p>
      ) : comments.length === 0 ? (
        <p className="text-sm text-fg-subtle">No comments yet. Mention a teammate with @.</p>
      ) : (
        <ul className="flex flex-col gap-3">
          {comments.map((comment) => (
            <li key={comment.id} className="flex gap-2.5" data-comment={comment.id}>
              <span className="flex size-7 shrink-0 items-center justify-center rounded-full bg-primary-soft text-xs font-semibold text-primary-soft-fg" aria-hidden>
                {comment.authorName.slice(0, 1).toUpperCase()}
              </span>
              <div className="flex min-w-0 flex-1 flex-col gap-0.5">
                <div className="flex items-center gap-2 text-xs">
                  <span className="font-medium text-fg">{comment.authorName}</span>
                  {comment.createdAt !== null && <span className="text-fg-subtle">{when(comment.createdAt)}</span>}
                  {comment.tMs !== null && (
                    <button type="button" className="text-primary tabular-nums hover:underline" onClick={() => onSeek(comment.tMs ?? 0)}>
                      {m_ss(comment.tMs)}
                    </button>
                  )}
                  {comment.canDelete && (
                    <Button size="icon-xs" variant="ghost" className="ml-auto" aria-label="Delete comment" disabled={runner.busy} onClick={() => void remove(comment.id)}>
                      <Trash2 />
                    </Button>
                  )}
                </div>
                <p className="text-sm break-words whitespace-pre-wrap text-fg">
                  {body_pieces(comment.body, comment.mentions).map((piece, i) =>
                    piece.mention ? (
                      <span key={i} className="rounded-xs bg-primary-soft px-0.5 font-medium text-primary-soft-fg" data-mention>
                        {piece.text}
                      </span>
                    ) : (
                      <span key={i}>{piece.text}</span>
                    ),
                  )}
                </p>
              </div>
            </li>
          ))}
        </ul>
      )}
      <div className="relative flex flex-col gap-2">
        <Textarea
          ref={field}
          rows={3}
          aria-label="Comment"
          placeholder="Add a comment"
          maxLength={COMMENT_LIMIT}
          value={body}
          onChange={(event) => follow(event.target.value, event.target.selectionStart)}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
              event.preventDefault();
              void post();
            } else if (event.key === 'Escape' && typing !== null) {
              event.preventDefault();
              setTyping(null);
            }
          }}
        />
        {offered.length > 0 && (
          <ul role="listbox" aria-label="Members" className="absolute top-full left-0 z-10 mt-1 w-64 rounded-lg border border-line bg-surface p-1 shadow-menu">
            {offered.map((member) => (
              <li key={member.userId} role="option" aria-selected={false}>
                <button
                  type="button"
                  className="flex w-full flex-col rounded-sm px-2 py-1 text-left hover:bg-surface-hover"
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => pick(member)}
                >
                  <span className="text-sm text-fg">{member.name}</span>
                  {member.email !== '' && <span className="text-xs text-fg-subtle">{member.email}</span>}
                </button>
              </li>
            ))}
          </ul>
        )}
        <div className="flex items-center gap-3">
          <Checkbox label={`At ${m_ss(playheadMs)}`} checked={atTime} onCheckedChange={setAtTime} />
          <Button size="sm" variant="primary" className="ml-auto" disabled={body.trim() === '' || runner.busy} onClick={() => void post()}>
            Comment
          </Button>
        </div>
      </div>
    </section>
  );
}
