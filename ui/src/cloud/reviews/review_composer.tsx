import { AlertTriangle, Send } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { useCloud } from '../../common/cloud/cloud_context';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { Field, Input, Textarea } from '../../common/ui/field';
import { Select } from '../../common/ui/select';
import { Switch } from '../../common/ui/switch';
import { ClientPicker } from './client_picker';
import { can_send, type Composer, type ComposerForm, due_ms, merge_contacts, needing_share, open_round, read_composer, read_sent, type SentReview, send_args, send_failure_text, version_label } from './composer_model';
import { ReviewConfirmation } from './review_confirmation';
import { default_due_field, review_summary } from './review_texts';
import { read_saved_clients } from './saved_clients_model';
import { TeammatePicker } from './teammate_picker';

export interface ReviewComposerProps {
  /** The video sent; without it the person picks one of `videos`. */
  readonly videoId?: string | undefined;
  readonly videos?: readonly { readonly _id: string; readonly title: string }[] | undefined;
  /** The client workspace the review belongs to. */
  readonly workspaceId?: string | undefined;
  readonly onSent?: ((sent: SentReview) => void) | undefined;
  /** "Done" on the confirmation; without it the composer starts empty again. */
  readonly onDone?: (() => void) | undefined;
}

const MESSAGE_LIMIT = 2000;

const fresh_form = (): ComposerForm => ({ versionId: '', teammates: [], clients: [], message: '', due: default_due_field(new Date()), sendEmail: true, remind: true, share: false });

/** Sends a cloud video for review: teammates first, clients to approve it, or both. */
export function ReviewComposer({ videoId, videos = [], workspaceId, onSent, onDone }: ReviewComposerProps) {
  const [chosen, setChosen] = useState(videoId ?? '');
  const [form, setForm] = useState(fresh_form);
  const [sent, setSent] = useState<SentReview | null>(null);
  const video = videoId ?? chosen;
  if (sent !== null) {
    return (
      <ReviewConfirmation
        sent={sent}
        onDone={() => {
          setSent(null);
          if (onDone !== undefined) onDone();
          else setForm((current) => ({ ...current, teammates: [], clients: [], message: '' }));
        }}
      />
    );
  }
  return (
    <div className="flex flex-col gap-4" data-review-composer>
      {videoId === undefined && (
        <Field label="Video">
          <Select
            value={chosen}
            placeholder="Choose a video"
            options={videos.map((one) => ({ value: one._id, label: one.title || one._id }))}
            onValueChange={(value) => {
              setChosen(value);
              setForm((current) => ({ ...current, teammates: [], versionId: '' }));
            }}
          />
        </Field>
      )}
      {video !== '' && (
        <ComposerBody
          key={video}
          videoId={video}
          workspaceId={workspaceId}
          form={form}
          setForm={setForm}
          onSent={(reply) => {
            setSent(reply);
            onSent?.(reply);
          }}
        />
      )}
    </div>
  );
}

interface BodyProps {
  readonly videoId: string;
  readonly workspaceId: string | undefined;
  readonly form: ComposerForm;
  readonly setForm: (change: (form: ComposerForm) => ComposerForm) => void;
  readonly onSent: (sent: SentReview) => void;
}

function ComposerBody({ videoId, workspaceId, form, setForm, onSent }: BodyProps) {
  const answer = useBackendQuery('reviews:composer', { videoId });
  if (answer === undefined) return <p className="py-6 text-center text-sm text-fg-subtle">Loading reviewers…</p>;
  const composer = read_composer(answer);
  if (!composer.ok) return <p className="rounded-lg border border-line bg-surface-sunken/40 px-4 py-3 text-sm text-fg-muted" data-composer-denied>{composer.denied}</p>;
  const workspace = workspaceId ?? composer.workspace?.id ?? null;
  return <ComposerFields videoId={videoId} workspace={workspace} composer={composer} form={form} setForm={setForm} onSent={onSent} />;
}

interface FieldsProps extends Omit<BodyProps, 'workspaceId'> {
  readonly workspace: string | null;
  readonly composer: Extract<Composer, { ok: true }>;
}

function ComposerFields({ videoId, workspace, composer, form, setForm, onSent }: FieldsProps) {
  const client = useBackendClient();
  const { openWeb } = useCloud();
  const runner = useActionRunner();
  const workspaceContacts = useOptionalQuery(workspace === null ? null : client, 'reviewContacts:list', { workspaceId: workspace });
  const libraryContacts = useBackendQuery('reviewContacts:list', {});
  // A failed list is the screen's to show, as the library's own list is.
  if (workspaceContacts.status === 'failed') throw workspaceContacts.error;
  const inWorkspace = workspace !== null;
  const saved = merge_contacts(inWorkspace ? read_saved_clients(workspaceContacts.status === 'answered' ? workspaceContacts.answer : []) : [], read_saved_clients(libraryContacts));
  const versionId = form.versionId || composer.defaultVersionId || 'main';
  const round = open_round(composer.openReviews, versionId, inWorkspace);
  const sharing = needing_share(form);
  const hasDue = due_ms(form.due) !== null;
  const change = (patch: Partial<ComposerForm>) => setForm((current) => ({ ...current, ...patch }));
  const complete = { ...form, versionId };

  const send = async () => {
    if (runner.busy || !can_send(complete, composer, inWorkspace)) return;
    const args = send_args(videoId, complete, composer, inWorkspace);
    const call = () => (inWorkspace ? client.action('reviewActions:createForWorkspace', args) : client.mutation('reviews:create', args));
    const reply = await runner.run(call, (answer) => (read_sent(answer, false).stage === 'internal' ? 'Sent for internal review' : 'Sent for review'), send_failure_text);
    if (reply !== undefined) onSent(read_sent(reply, composer.emailConfigured && form.sendEmail));
  };

  return (
    <>
      {composer.notReady !== null && (
        <p className="flex items-start gap-2 rounded-lg bg-warning-soft px-3 py-2 text-sm text-warning-soft-fg" data-composer-not-ready>
          <AlertTriangle className="mt-0.5 size-4 shrink-0" aria-hidden />
          {composer.notReady}
        </p>
      )}
      {composer.versions.length > 1 && (
        <Field label="Version">
          <Select value={versionId} options={composer.versions.map((one) => ({ value: one.versionId, label: version_label(one) }))} onValueChange={(value) => change({ versionId: value })} />
        </Field>
      )}
      {round !== null && (
        <p className="rounded-lg bg-surface-sunken/60 px-3 py-2 text-xs text-fg-muted" data-open-round={round.id}>
          Round {round.number} of this version is still open. Sending replaces it and closes its client links. To add someone to it instead,{' '}
          <button type="button" className="font-medium text-primary hover:underline" onClick={() => openWeb(`/reviews/${encodeURIComponent(round.id)}`)}>
            open it
          </button>
          .
        </p>
      )}
      <TeammatePicker candidates={composer.candidates} picked={form.teammates} onChange={(teammates) => change({ teammates })} />
      <ClientPicker saved={saved} picked={form.clients} onChange={(clients) => change({ clients })} workspaceName={inWorkspace ? (composer.workspace?.name ?? null) : null} />
      {sharing.length > 0 && (
        <Checkbox checked={form.share} onCheckedChange={(share) => change({ share })} label={`Share this video with ${sharing.map((one) => one.name || one.email).join(', ')} so they can review it. They will see it in the library.`} />
      )}
      <Field
        label={
          <>
            Message <span className="font-normal text-fg-subtle">(optional)</span>
          </>
        }
      >
        <Textarea rows={3} maxLength={MESSAGE_LIMIT} placeholder="What should they look at?" value={form.message} onChange={(event) => change({ message: event.target.value })} />
      </Field>
      <Field label={inWorkspace ? 'Feedback due' : <>Feedback due<span className="font-normal text-fg-subtle"> (optional)</span></>}>
        <Input type="datetime-local" required={inWorkspace} value={form.due} onChange={(event) => change({ due: event.target.value })} className="w-64" />
      </Field>
      <div className="flex flex-col gap-3 rounded-lg border border-line px-3 py-3">
        <Switch label="Email the link" checked={composer.emailConfigured && form.sendEmail} disabled={!composer.emailConfigured} onChange={(sendEmail) => change({ sendEmail })} />
        <Switch label="Remind the day before" checked={hasDue && form.remind} disabled={!hasDue} onChange={(remind) => change({ remind })} />
        {!composer.emailConfigured && <p className="text-xs text-fg-subtle">Email isn't set up on this installation. You'll copy each link and send it yourself; teammates still get in-app notices.</p>}
      </div>
      <div className="flex items-center gap-3">
        <p className="flex-1 text-sm text-fg-muted" data-review-summary>
          {review_summary(form.teammates.length, form.clients.length, inWorkspace)}
        </p>
        <Button variant="primary" disabled={runner.busy || !can_send(complete, composer, inWorkspace)} onClick={() => void send()}>
          <Send />
          Send for review
        </Button>
      </div>
    </>
  );
}
