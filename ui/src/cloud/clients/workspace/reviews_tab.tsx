import { type FormEvent, useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../../common/cloud/backend_scope';
import { useCloud } from '../../../common/cloud/cloud_context';
import { Button } from '../../../common/ui/button';
import { Field, Input } from '../../../common/ui/field';
import { Select } from '../../../common/ui/select';
import { app_config } from '../../../desktop/app_config';
import { valid_address } from '../../reviews/contact_parser';
import { due_ms } from '../../reviews/composer_model';
import { ReviewComposer } from '../../reviews/review_composer';
import { due_text } from '../../reviews/review_texts';
import { PrivateLink } from './private_link';
import { ReviewRoundCard } from './review_round_card';
import { TabEmpty, TabSection } from './tab_section';
import { participant_text, read_rounds, read_workspace_reviews } from './workspace_model';
import type { WorkspaceTabProps } from './workspace_tab_props';

/** The reviews of a workspace: its review requests and the form to send one, and its review rounds. */
export function ReviewsTab(props: WorkspaceTabProps) {
  const reviewsOn = app_config.features.reviews;
  const rounds = read_rounds(useBackendQuery('agencyReviews:list', { workspaceId: props.workspaceId }) ?? []);
  const shownRounds = reviewsOn ? rounds.filter((round) => round.reviewId === null) : rounds;
  const videos = props.detail.videos.map((video) => ({ _id: video.id, title: video.title }));
  return (
    <div className="flex flex-col gap-8">
      {reviewsOn && <WorkspaceReviews {...props} />}
      {reviewsOn && props.rights.manage && (
        <TabSection title="Send for review">
          <div className="rounded-xl border border-line bg-surface p-4 shadow-xs">
            <ReviewComposer videos={videos} workspaceId={props.workspaceId} />
          </div>
        </TabSection>
      )}
      {!reviewsOn && props.rights.manage && <StartRoundForm {...props} />}
      {(!reviewsOn || shownRounds.length > 0) && (
        <TabSection title={reviewsOn ? 'Earlier review rounds' : 'Review rounds'}>
          {shownRounds.length === 0 ? (
            <TabEmpty>No review rounds yet. Prepare a finished cut, then start its first internal review.</TabEmpty>
          ) : (
            <ul className="flex flex-col gap-3">
              {shownRounds.map((round) => (
                <ReviewRoundCard key={round.id} round={round} rights={props.rights} runner={props.runner} />
              ))}
            </ul>
          )}
        </TabSection>
      )}
    </div>
  );
}

function WorkspaceReviews({ workspaceId, now }: WorkspaceTabProps) {
  const { openWeb } = useCloud();
  const reviews = read_workspace_reviews(useBackendQuery('reviews:forWorkspace', { workspaceId }) ?? []);
  return (
    <TabSection title="Reviews">
      {reviews.length === 0 ? (
        <TabEmpty>No reviews yet. Prepare a finished cut, then send it for review below.</TabEmpty>
      ) : (
        <ul className="divide-y divide-line rounded-xl border border-line bg-surface shadow-xs">
          {reviews.map((review) => (
            <li key={review.id} className="flex flex-col gap-0.5 px-4 py-3" data-workspace-review={review.id}>
              <p className="text-sm">
                <button type="button" className="font-medium text-fg hover:underline" onClick={() => openWeb(`/reviews/${encodeURIComponent(review.id)}`)}>
                  {review.title}
                </button>
                <span className="text-fg-subtle"> · Round {review.number}</span>
              </p>
              <p className="text-xs text-fg-subtle">
                {[review.participants.map(participant_text).join(', '), due_text(review.dueAt, now), review.openComments > 0 ? `${review.openComments} open comments` : ''].filter((part) => part !== '').join(' · ')}
              </p>
            </li>
          ))}
        </ul>
      )}
    </TabSection>
  );
}

const LONGEST = 120;

/** Starts an internal review round without the review requests: one client reviewer and a due date. */
function StartRoundForm({ detail, runner }: WorkspaceTabProps) {
  const client = useBackendClient();
  const [form, setForm] = useState({ videoId: '', assignee: '', clientName: '', clientEmail: '', due: '' });
  const [token, setToken] = useState<string | null>(null);
  const video = detail.videos.find((one) => one.id === form.videoId);
  const dueAt = due_ms(form.due);
  const complete = video !== undefined && form.assignee.trim() !== '' && form.clientName.trim() !== '' && valid_address(form.clientEmail) !== null && dueAt !== null;
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!complete) return;
    const args = { videoId: video.id, expectedRevision: video.editRevision, clientName: form.clientName.trim(), clientEmail: valid_address(form.clientEmail), assignee: form.assignee.trim(), dueAt };
    const reply = await runner.run(() => client.action('agencyReviewActions:start', args), 'Internal review started');
    const made = (reply as { token?: unknown } | undefined)?.token;
    if (typeof made === 'string' && made !== '') setToken(made);
  };
  const text = (key: 'assignee' | 'clientName' | 'clientEmail', label: string, type = 'text') => (
    <Field label={label}>
      <Input type={type} required maxLength={LONGEST} value={form[key]} onChange={(event) => setForm({ ...form, [key]: event.target.value })} />
    </Field>
  );
  return (
    <TabSection title="Start a fresh review">
      <form onSubmit={(event) => void submit(event)} className="grid grid-cols-2 gap-4 rounded-xl border border-line bg-surface p-4 shadow-xs">
        <Field label="Video">
          <Select value={form.videoId} placeholder="Choose a video" options={detail.videos.map((one) => ({ value: one.id, label: one.title }))} onValueChange={(videoId) => setForm({ ...form, videoId })} />
        </Field>
        {text('assignee', 'Responsible teammate')}
        {text('clientName', 'Client reviewer')}
        {text('clientEmail', 'Client email', 'email')}
        <Field label="Feedback due">
          <Input type="datetime-local" required value={form.due} onChange={(event) => setForm({ ...form, due: event.target.value })} />
        </Field>
        <div className="col-span-2 flex justify-end">
          <Button type="submit" variant="primary" disabled={runner.busy || detail.videos.length === 0 || !complete}>
            Start internal review
          </Button>
        </div>
        {token !== null && (
          <div className="col-span-2">
            <PrivateLink path={`/review/${encodeURIComponent(token)}`} />
          </div>
        )}
      </form>
    </TabSection>
  );
}
