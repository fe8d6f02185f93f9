import { MessageSquare } from 'lucide-react';
import { Badge } from '../../common/ui/badge';
import { cn } from '../../common/ui/cn';
import { decided_text, participant_title, type ReviewParticipant, type ReviewRow as Row, review_meta } from './review_queue_model';
import { due_text, initials, review_stage_badge } from './review_texts';

const SHOWN_AVATARS = 5;

/** A person's picture, else their initials in a circle; the font is 38 % of the size, at least 10 px. */
export function Avatar({ name, image, size = 28, className, title }: { readonly name: string; readonly image: string | null; readonly size?: number; readonly className?: string; readonly title?: string }) {
  const style = { width: size, height: size, fontSize: Math.max(10, Math.round(size * 0.38)) };
  if (image !== null) return <img src={image} alt={name} title={title} referrerPolicy="no-referrer" style={style} className={cn('rounded-full object-cover', className)} />;
  return (
    <span title={title} aria-label={title ?? name} style={style} className={cn('inline-flex items-center justify-center rounded-full font-semibold', className)}>
      {initials(name)}
    </span>
  );
}

function ParticipantAvatar({ participant }: { readonly participant: ReviewParticipant }) {
  const tone = participant.internal ? 'bg-primary-soft text-primary-soft-fg' : 'bg-neutral-soft text-neutral-soft-fg';
  return <Avatar name={participant.name} image={participant.image} size={24} title={participant_title(participant)} className={cn('ring-2 ring-surface', tone)} />;
}

export interface ReviewRowProps {
  readonly row: Row;
  readonly waitingOnMe: boolean;
  readonly now: number;
  readonly onOpen: (id: string) => void;
}

/** One review of the queue: its title, stage, whether it waits on the user, its round and who has answered. */
export function ReviewRowView({ row, waitingOnMe, now, onOpen }: ReviewRowProps) {
  const badge = review_stage_badge(row.stage);
  return (
    <li data-review-row={row.id}>
      <button type="button" onClick={() => onOpen(row.id)} className="flex w-full items-center gap-4 px-4 py-3 text-left hover:bg-surface-hover">
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <div className="flex items-center gap-2">
            <span className="truncate text-sm font-medium text-fg">{row.title}</span>
            <Badge tone={badge.tone}>{badge.label}</Badge>
            {waitingOnMe && <Badge tone="warning">Waiting on you</Badge>}
          </div>
          <span className="truncate text-xs text-fg-subtle">{review_meta(row, due_text(row.dueAt, now))}</span>
        </div>
        <div className="flex -space-x-1.5">
          {row.participants.slice(0, SHOWN_AVATARS).map((participant) => (
            <ParticipantAvatar key={participant.id} participant={participant} />
          ))}
        </div>
        <span className="w-10 text-right text-xs tabular-nums text-fg-muted">{decided_text(row)}</span>
        <span className="flex w-10 items-center justify-end gap-1 text-xs tabular-nums text-fg-muted" aria-label={`${row.openComments} open comments`}>
          <MessageSquare className="size-3.5" aria-hidden />
          {row.openComments}
        </span>
      </button>
    </li>
  );
}
