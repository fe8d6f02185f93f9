import { Film } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient } from '../../../common/cloud/backend_scope';
import { Badge } from '../../../common/ui/badge';
import { Button } from '../../../common/ui/button';
import { cn } from '../../../common/ui/cn';
import { Textarea } from '../../../common/ui/field';
import { useNavigate } from '../../../desktop/router/router_context';
import { cut_stage_label } from '../dashboard_model';
import { PrivateLink } from './private_link';
import { type ReviewRound, ROUND_STEPS, round_is_stale } from './workspace_model';
import { short_date, type WorkspaceTabProps } from './workspace_tab_props';
import { TabCard } from './tab_section';

const NOTE_LIMIT = 2000;
const DECISIONS = {
  internal: { decision: 'approve_internal', label: 'Approve internal review', done: 'Ready for client feedback' },
  final: { decision: 'approve_final', label: 'Approve final cut', done: 'Final cut approved' },
} as const;

function stage_tone(round: ReviewRound) {
  if (round_is_stale(round)) return 'warning' as const;
  if (round.stage === 'approved') return 'success' as const;
  if (round.stage === 'changes_requested') return 'danger' as const;
  return round.stage === 'superseded' ? ('neutral' as const) : ('primary' as const);
}

/** One review round: where it stands, its notes, and what a manager may do with it now. */
export function ReviewRoundCard({ round, rights, runner }: { readonly round: ReviewRound } & Pick<WorkspaceTabProps, 'rights' | 'runner'>) {
  const client = useBackendClient();
  const navigate = useNavigate();
  const [note, setNote] = useState('');
  const [freshToken, setFreshToken] = useState<string | null>(null);
  const stale = round_is_stale(round);
  const acting = rights.manage && round.current;
  const decision = round.stage === 'internal' || round.stage === 'final' ? DECISIONS[round.stage] : null;
  const advance = (chosen: string, done: string) =>
    void runner.run(() => client.mutation('agencyReviews:advance', { roundId: round.id, expectedRevision: round.revision, decision: chosen, note: note.trim() }), done).then((answer) => answer !== undefined && setNote(''));
  const renew = async () => {
    const reply = await runner.run(() => client.mutation('agencyReviews:renewClientLink', { roundId: round.id, expectedRevision: round.revision }));
    const token = (reply as { token?: unknown } | undefined)?.token;
    if (typeof token === 'string' && token !== '') setFreshToken(token);
  };
  const details = [round.assignee, round.dueAt === null ? '' : `Due ${short_date(round.dueAt)}`, round.clientName].filter((part) => part !== '');
  return (
    <TabCard data={{ round: round.id }}>
      <div className="flex items-start gap-3">
        <div className="min-w-0 flex-1">
          <p className="truncate text-sm font-medium text-fg">
            {round.title} <span className="text-fg-subtle">· Cut {round.number}</span>
          </p>
          <p className="truncate text-xs text-fg-subtle">{details.join(' · ')}</p>
        </div>
        <Badge tone={stage_tone(round)}>{cut_stage_label(round.stage, stale)}</Badge>
      </div>
      <ol className="flex items-center gap-1.5 text-xs text-fg-subtle" aria-label="Progress">
        {ROUND_STEPS.map((step, index) => (
          <li key={step} className="flex items-center gap-1.5">
            {index > 0 && <span aria-hidden>→</span>}
            <span className={cn(step === round.stage && 'font-semibold text-fg')}>{cut_stage_label(step, false)}</span>
          </li>
        ))}
      </ol>
      {round.clientNote !== '' && <p className="rounded-md bg-surface-sunken/60 px-3 py-2 text-sm text-fg-muted">{round.clientNote}</p>}
      {round.internalNote !== '' && <p className="text-xs text-fg-muted">Internal note: {round.internalNote}</p>}
      {round.finalApprovedBy !== '' && <p className="text-xs text-fg-muted">Final sign-off by {round.finalApprovedBy}</p>}
      {stale && <p className="text-xs text-warning-soft-fg">This cut or its supporting files changed. Start a fresh review before requesting approval or delivery.</p>}
      {acting && decision !== null && (
        <div className="flex flex-col gap-2">
          <Textarea rows={2} maxLength={NOTE_LIMIT} aria-label="Note" placeholder="Add a note for the team or the client" value={note} onChange={(event) => setNote(event.target.value)} />
          <div className="flex gap-2">
            <Button variant="primary" size="sm" disabled={runner.busy} onClick={() => advance(decision.decision, decision.done)}>
              {decision.label}
            </Button>
            <Button size="sm" disabled={runner.busy || note.trim() === ''} onClick={() => advance('request_changes', 'Changes requested')}>
              Request changes
            </Button>
          </div>
        </div>
      )}
      {acting && round.stage === 'client' && (
        <div className="flex flex-col gap-2">
          <p className="text-xs text-fg-subtle">Creating a fresh link closes the previous link. Copy it to share with the client.</p>
          <Button size="sm" className="self-start" disabled={runner.busy} onClick={() => void renew()}>
            Create a fresh client review link
          </Button>
          {freshToken !== null && <PrivateLink path={`/review/${encodeURIComponent(freshToken)}`} />}
        </div>
      )}
      {acting && round.stage === 'approved' && (
        <Button
          variant="primary"
          size="sm"
          className="self-start"
          disabled={runner.busy}
          onClick={() => void runner.run(() => client.mutation('agencyDelivery:enqueue', { roundId: round.id, expectedRevision: round.revision, requestId: crypto.randomUUID() }), 'Delivery pack queued. Open Deliveries to follow its progress.')}
        >
          Build delivery pack
        </Button>
      )}
      <div className="flex items-center gap-3 border-t border-line pt-2 text-xs text-fg-subtle">
        <Button size="xs" variant="ghost" disabled={round.videoId === ''} onClick={() => navigate({ name: 'agencyVideo', id: round.videoId })}>
          <Film />
          Open video
        </Button>
        <span>{round.captions} saved captions</span>
        <span>{round.hasTranscript ? 'Transcript included' : 'No saved transcript'}</span>
      </div>
    </TabCard>
  );
}
