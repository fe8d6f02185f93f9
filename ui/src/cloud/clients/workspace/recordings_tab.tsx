import { type FormEvent, useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../../common/cloud/backend_scope';
import { openable_link } from '../../../common/openable_link';
import { Badge } from '../../../common/ui/badge';
import { Button } from '../../../common/ui/button';
import { Field, Input, Textarea } from '../../../common/ui/field';
import { due_ms } from '../../reviews/composer_model';
import { allowance_bytes } from '../dashboard_model';
import { PrivateLink } from './private_link';
import { TabCard, TabEmpty, TabSection } from './tab_section';
import { footage_title, read_requests, request_state, size_text, type Submission } from './workspace_model';
import { short_date, type WorkspaceTabProps } from './workspace_tab_props';

/** The recording requests of a workspace: asking a client for footage, the open links, and what came back. */
export function RecordingsTab(props: WorkspaceTabProps) {
  const client = useBackendClient();
  const { requests, submissions } = read_requests(useBackendQuery('agencyRequests:list', { workspaceId: props.workspaceId }));
  const { rights, runner, now } = props;
  return (
    <div className="flex flex-col gap-8">
      {rights.manage && <RequestForm {...props} />}
      <TabSection title="Recording requests">
        {requests.length === 0 ? (
          <TabEmpty>No recording requests yet.</TabEmpty>
        ) : (
          <ul className="flex flex-col gap-3">
            {requests.map((request) => {
              const state = request_state(request, now);
              return (
                <TabCard key={request.id} data={{ request: request.id }}>
                  <div className="flex items-start gap-3">
                    <div className="min-w-0 flex-1">
                      <p className="truncate text-sm font-medium text-fg">{request.title}</p>
                      <p className="truncate text-xs text-fg-subtle">
                        {[request.recipient, request.expiresAt === null ? '' : `Expires ${short_date(request.expiresAt)}`, `${request.maxFiles} files · ${size_text(request.maxBytes)} total`].filter((part) => part !== '').join(' · ')}
                      </p>
                    </div>
                    <Badge tone={state === 'Open' ? 'success' : 'neutral'}>{state}</Badge>
                  </div>
                  {rights.manage && state === 'Open' && (
                    <Button size="sm" className="self-start" disabled={runner.busy} onClick={() => void runner.run(() => client.mutation('agencyRequests:close', { requestId: request.id, expectedRevision: request.revision }), 'Recording link closed')}>
                      Close recording link
                    </Button>
                  )}
                </TabCard>
              );
            })}
          </ul>
        )}
      </TabSection>
      <TabSection title="Submitted footage">
        {submissions.length === 0 ? (
          <TabEmpty>Client submissions will appear here after upload.</TabEmpty>
        ) : (
          <ul className="flex flex-col gap-3">
            {submissions.map((submission) => (
              <SubmissionCard key={submission.id} submission={submission} {...props} />
            ))}
          </ul>
        )}
      </TabSection>
    </div>
  );
}

type Metadata = { readonly durationMs: number; readonly width: number; readonly height: number };

function SubmissionCard({ submission, rights, runner }: { readonly submission: Submission } & WorkspaceTabProps) {
  const client = useBackendClient();
  const [metadata, setMetadata] = useState<Metadata | null>(null);
  const address = submission.status === 'uploaded' && submission.url !== null ? openable_link(submission.url) : null;
  const accepted = submission.status === 'accepted';
  const badgeTone = accepted ? 'success' : submission.status === 'uploaded' ? 'primary' : 'neutral';
  const accept = () =>
    metadata !== null &&
    void runner.run(
      () => client.mutation('agencyRequests:accept', { submissionId: submission.id, expectedRevision: submission.revision, title: footage_title(submission.filename), ...metadata }),
      "Footage added to this client's library",
    );
  return (
    <TabCard data={{ submission: submission.id }}>
      <div className="flex items-start gap-3">
        <div className="min-w-0 flex-1">
          <p className="truncate text-sm font-medium text-fg">{submission.filename}</p>
          <p className="text-xs text-fg-subtle">{[size_text(submission.expectedBytes), submission.uploadedAt === null ? '' : short_date(submission.uploadedAt)].filter((part) => part !== '').join(' · ')}</p>
        </div>
        <Badge tone={badgeTone}>{submission.status.replace(/_/g, ' ')}</Badge>
      </div>
      {address !== null && (
        <video
          src={address}
          controls
          preload="metadata"
          className="max-h-56 w-full max-w-md rounded-lg bg-stage"
          onLoadedMetadata={(event) => {
            const video = event.currentTarget;
            if (Number.isFinite(video.duration) && video.duration > 0) setMetadata({ durationMs: Math.round(video.duration * 1000), width: video.videoWidth, height: video.videoHeight });
          }}
        />
      )}
      {accepted && <p className="text-xs text-fg-muted">Added to this client’s video library.</p>}
      {!accepted && submission.status === 'uploaded' && (rights.edit || rights.manage) && (
        <div className="flex gap-2">
          {rights.edit && (
            <Button variant="primary" size="sm" disabled={runner.busy || metadata === null} onClick={accept}>
              Add to client library
            </Button>
          )}
          {rights.manage && (
            <Button size="sm" disabled={runner.busy} onClick={() => void runner.run(() => client.mutation('agencyRequests:reject', { submissionId: submission.id, expectedRevision: submission.revision }), 'Submission declined')}>
              Decline footage
            </Button>
          )}
        </div>
      )}
    </TabCard>
  );
}

const LONGEST = 120;
const LONGEST_INSTRUCTIONS = 4000;

function RequestForm({ workspaceId, runner }: WorkspaceTabProps) {
  const client = useBackendClient();
  const [form, setForm] = useState({ title: '', recipient: '', instructions: '', expires: '', maxFiles: '5', megabytes: '250' });
  const [token, setToken] = useState<string | null>(null);
  const expiresAt = due_ms(form.expires);
  const maxFiles = Number(form.maxFiles);
  const megabytes = Number(form.megabytes);
  const complete =
    form.title.trim() !== '' && form.recipient.trim() !== '' && form.instructions.trim() !== '' && expiresAt !== null && Number.isInteger(maxFiles) && maxFiles >= 1 && maxFiles <= 20 && Number.isFinite(megabytes) && megabytes >= 1 && megabytes <= 500;
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!complete) return;
    const args = { workspaceId, title: form.title.trim(), instructions: form.instructions.trim(), recipient: form.recipient.trim(), expiresAt, maxFiles, maxBytes: allowance_bytes(megabytes) };
    const reply = await runner.run(() => client.mutation('agencyRequests:create', args), 'Recording request created');
    const made = (reply as { token?: unknown } | undefined)?.token;
    if (typeof made === 'string' && made !== '') setToken(made);
  };
  return (
    <TabSection title="Ask a client for footage" text="Clients can record a clip or upload an existing video through a private link. They do not need a Vantorix account.">
      <form onSubmit={(event) => void submit(event)} className="grid grid-cols-2 gap-4 rounded-xl border border-line bg-surface p-4 shadow-xs" data-request-form>
        <Field label="Request title">
          <Input required maxLength={LONGEST} value={form.title} onChange={(event) => setForm({ ...form, title: event.target.value })} />
        </Field>
        <Field label="Who is this for?">
          <Input required maxLength={LONGEST} value={form.recipient} onChange={(event) => setForm({ ...form, recipient: event.target.value })} />
        </Field>
        <Field label="What should they record?" className="col-span-2">
          <Textarea required rows={3} maxLength={LONGEST_INSTRUCTIONS} value={form.instructions} onChange={(event) => setForm({ ...form, instructions: event.target.value })} />
        </Field>
        <Field label="Link expires">
          <Input type="datetime-local" required value={form.expires} onChange={(event) => setForm({ ...form, expires: event.target.value })} />
        </Field>
        <div className="grid grid-cols-2 gap-4">
          <Field label="Maximum files">
            <Input type="number" min={1} max={20} step={1} required value={form.maxFiles} onChange={(event) => setForm({ ...form, maxFiles: event.target.value })} />
          </Field>
          <Field label="Total upload allowance (MB)">
            <Input type="number" min={1} max={500} step="any" required value={form.megabytes} onChange={(event) => setForm({ ...form, megabytes: event.target.value })} />
          </Field>
        </div>
        <div className="col-span-2 flex justify-end">
          <Button type="submit" variant="primary" disabled={runner.busy || !complete}>
            Create recording link
          </Button>
        </div>
        {token !== null && (
          <div className="col-span-2">
            <PrivateLink path={`/request/${encodeURIComponent(token)}`} />
          </div>
        )}
      </form>
    </TabSection>
  );
}
